#pragma once
// The Rijndael block cipher (AES as FIPS-197 publishes it for 16-byte blocks). Keys and blocks are
// 16, 24 or 32 bytes; the number of rounds follows the larger of the two (10, 12 or 14).
//
// 16-byte blocks run through the system's crypto library (OpenSSL's EVP interface, which uses the
// machine's AES instructions where there are any): one library context per mode and direction,
// made with the key in MakeKey. The 24- and 32-byte blocks, which the library does not offer, run
// on this class's own tables on 32-bit words (decryption through the equivalent inverse cipher).
// Both ways give the same bytes; an object made with Engine::Tables runs its 16-byte blocks on the
// tables too, so that the two can be held side by side.
//
// Every operation checks its arguments: a key or block size other than 16, 24 or 32, a null
// pointer, or use before a key was made logs one line and does no work (the call answers false).
// A failure inside the crypto library logs one line and answers false as well.
#include <cstddef>
#include <cstdint>

// The crypto library's cipher context (EVP_CIPHER_CTX), kept opaque here.
struct evp_cipher_ctx_st;

class CRijndael {
public:
    // Modes of Encrypt and Decrypt; any other value works as ECB.
    enum { ECB = 0, CBC = 1, CFB = 2 };

    // Which code runs the 16-byte blocks.
    enum class Engine { Library, Tables };

    static constexpr int kMaxBlockSize = 32;
    static constexpr int kMaxRounds = 14;
    static constexpr int kMaxBlockColumns = kMaxBlockSize / 4;

    CRijndael() = default;
    explicit CRijndael(Engine engine) : m_engine(engine) {}
    virtual ~CRijndael() = default;

    // Expands `key` (keyLength bytes) into the round keys and copies blockSize bytes of `chain`
    // into the initial chain block and the chain register. For 16-byte blocks it also keys the
    // library contexts; when the library refuses, the call logs and answers false and the key
    // made before stays in use.
    bool MakeKey(const char* key, const char* chain, int keyLength, int blockSize);

    // One 16-byte block, AES (the key made for 16-byte blocks). `in` and `out` may be the same.
    bool DefEncryptBlock(const unsigned char* in, unsigned char* out) const;
    bool DefDecryptBlock(const unsigned char* in, unsigned char* out) const;

    // One block of the configured size. `in` and `out` may be the same.
    bool EncryptBlock(const unsigned char* in, unsigned char* out);
    bool DecryptBlock(const unsigned char* in, unsigned char* out);

    // The first floor(n / block size) whole blocks of `in` into `out`; the bytes of a shorter
    // tail are neither read nor written. Mode CBC or CFB chains through the chain register, which
    // carries over from call to call (CFB feeds back whole ciphertext blocks). `in` and `out` may
    // be the same buffer.
    bool Encrypt(const unsigned char* in, unsigned char* out, std::size_t n, int mode);
    bool Decrypt(const unsigned char* in, unsigned char* out, std::size_t n, int mode);

    // Inspection: the rounds of the current key (0 before MakeKey) and one 32-bit word of an
    // encryption round key, the first key byte in the high eight bits (0 when out of range).
    int GetRounds() const { return m_iROUNDS; }
    std::uint32_t GetEncryptionRoundKeyWord(int round, int column) const;

private:
    // The library contexts of one 16-byte-block key, one per mode and direction, or none (wide
    // blocks, Engine::Tables, no key yet). A copy holds copies of the contexts; when the library
    // cannot copy one, the copy logs and holds none, and runs on the tables (the same bytes).
    class LibraryKey {
    public:
        static constexpr int kContexts = 6;  // (ECB, CBC, CFB) x (encrypt, decrypt)

        LibraryKey() = default;
        LibraryKey(const LibraryKey& other);
        LibraryKey& operator=(const LibraryKey& other);
        LibraryKey(LibraryKey&& other) noexcept;
        LibraryKey& operator=(LibraryKey&& other) noexcept;
        ~LibraryKey();

        // Keys every context with `key` (16, 24 or 32 bytes); false (logged) when the library
        // refuses, and then holds none.
        bool make(const unsigned char* key, int keyLength);
        bool ready() const { return m_ctx[0] != nullptr; }
        // Whole 16-byte blocks (n a multiple of 16, n > 0) of `in` into `out` in `mode`; the
        // chained modes start from `chain` and leave the last ciphertext block in it.
        bool run(int mode, bool encrypt, const unsigned char* in, unsigned char* out,
                 std::size_t n, unsigned char* chain, const char* operation) const;

    private:
        void clear();
        evp_cipher_ctx_st* m_ctx[kContexts] = {};
    };

    bool ready(const char* operation) const;
    bool libraryRuns(const unsigned char* in, const unsigned char* out, std::size_t n) const;
    void encryptWords(const unsigned char* in, unsigned char* out, int columns, std::uint32_t* a,
                      std::uint32_t* t) const;
    void decryptWords(const unsigned char* in, unsigned char* out, int columns, std::uint32_t* a,
                      std::uint32_t* t) const;

    Engine m_engine = Engine::Library;
    LibraryKey m_library;
    bool m_bKeyInit = false;
    std::uint32_t m_Ke[kMaxRounds + 1][kMaxBlockColumns] = {};
    std::uint32_t m_Kd[kMaxRounds + 1][kMaxBlockColumns] = {};
    int m_keylength = 0;
    int m_blockSize = 0;
    int m_iROUNDS = 0;
    unsigned char m_chain0[kMaxBlockSize] = {};
    unsigned char m_chain[kMaxBlockSize] = {};
    // Working words of the key expansion and of the table routines of whole runs.
    std::uint32_t m_tk[kMaxBlockColumns] = {};
    std::uint32_t m_a[kMaxBlockColumns] = {};
    std::uint32_t m_t[kMaxBlockColumns] = {};
};
