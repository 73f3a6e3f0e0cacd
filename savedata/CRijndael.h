#pragma once
// The Rijndael block cipher (AES as FIPS-197 publishes it for 16-byte blocks), table driven on
// 32-bit words. Keys and blocks are 16, 24 or 32 bytes; the number of rounds follows the larger
// of the two (10, 12 or 14). Decryption runs the equivalent inverse cipher.
//
// Every operation checks its arguments: a key or block size other than 16, 24 or 32, a null
// pointer, or use before a key was made logs one line and does no work (the call answers false).
#include <cstddef>
#include <cstdint>

class CRijndael {
public:
    // Modes of Encrypt and Decrypt; any other value works as ECB.
    enum { ECB = 0, CBC = 1, CFB = 2 };

    static constexpr int kMaxBlockSize = 32;
    static constexpr int kMaxRounds = 14;
    static constexpr int kMaxBlockColumns = kMaxBlockSize / 4;

    CRijndael() = default;
    virtual ~CRijndael() = default;

    // Expands `key` (keyLength bytes) into the round keys and copies blockSize bytes of `chain`
    // into the initial chain block and the chain register.
    bool MakeKey(const char* key, const char* chain, int keyLength, int blockSize);

    // One 16-byte block, AES (the key made for 16-byte blocks). `in` and `out` may be the same.
    bool DefEncryptBlock(const unsigned char* in, unsigned char* out) const;
    bool DefDecryptBlock(const unsigned char* in, unsigned char* out) const;

    // One block of the configured size. `in` and `out` may be the same.
    bool EncryptBlock(const unsigned char* in, unsigned char* out);
    bool DecryptBlock(const unsigned char* in, unsigned char* out);

    // The first floor(n / block size) whole blocks of `in` into `out`; the bytes of a shorter
    // tail are neither read nor written. Mode CBC or CFB chains through the chain register, which
    // carries over from call to call. `in` and `out` may be the same buffer.
    bool Encrypt(const unsigned char* in, unsigned char* out, std::size_t n, int mode);
    bool Decrypt(const unsigned char* in, unsigned char* out, std::size_t n, int mode);

    // Inspection: the rounds of the current key (0 before MakeKey) and one 32-bit word of an
    // encryption round key, the first key byte in the high eight bits (0 when out of range).
    int GetRounds() const { return m_iROUNDS; }
    std::uint32_t GetEncryptionRoundKeyWord(int round, int column) const;

private:
    bool ready(const char* operation) const;
    void encryptWords(const unsigned char* in, unsigned char* out, int columns, std::uint32_t* a,
                      std::uint32_t* t) const;
    void decryptWords(const unsigned char* in, unsigned char* out, int columns, std::uint32_t* a,
                      std::uint32_t* t) const;

    bool m_bKeyInit = false;
    std::uint32_t m_Ke[kMaxRounds + 1][kMaxBlockColumns] = {};
    std::uint32_t m_Kd[kMaxRounds + 1][kMaxBlockColumns] = {};
    int m_keylength = 0;
    int m_blockSize = 0;
    int m_iROUNDS = 0;
    unsigned char m_chain0[kMaxBlockSize] = {};
    unsigned char m_chain[kMaxBlockSize] = {};
    // Working words of the key expansion and of the 24- and 32-byte block routines.
    std::uint32_t m_tk[kMaxBlockColumns] = {};
    std::uint32_t m_a[kMaxBlockColumns] = {};
    std::uint32_t m_t[kMaxBlockColumns] = {};
};
