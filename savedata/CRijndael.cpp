// CRijndael: the constant tables and the table routines of every block size, the library
// contexts that run the 16-byte blocks, and the ECB, CBC and CFB runs over whole blocks.
//
// Invariants: the table round keys are always made, whatever runs the blocks, so the table path and
// the inspection calls work on every key; the library contexts exist only for a key made for
// 16-byte blocks on Engine::Library, and every call that runs them leaves the chain register where
// the table path would (the last ciphertext block of a chained run).
#include "savedata/CRijndael.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <cstring>
#include <utility>

#include "platform/log.h"

namespace {

// The block size the crypto library runs (AES).
constexpr int kAesBlock = 16;
// The longest run handed to the library in one call: its lengths are ints.
constexpr std::size_t kMaxLibraryRun = std::size_t{1} << 30;
// Room for the library's text of one error.
constexpr std::size_t kLibraryReasonBytes = 256;

// ---- constant tables ----------------------------------------------------------------------
// Built by the compiler (constant initialisation), so they are ready before any object of any
// translation unit is constructed: the level cipher is keyed during static initialisation.

constexpr std::uint8_t xtime(std::uint8_t b) {
    return static_cast<std::uint8_t>((b << 1) ^ ((b & 0x80) ? 0x1b : 0x00));
}

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t gmul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t p = 0;
    while (b != 0) {
        if (b & 1) p = static_cast<std::uint8_t>(p ^ a);
        a = xtime(a);
        b = static_cast<std::uint8_t>(b >> 1);
    }
    return p;
}

// The multiplicative inverse (a^254); 0 maps to 0.
constexpr std::uint8_t ginv(std::uint8_t a) {
    std::uint8_t result = 1;
    std::uint8_t base = a;
    int e = 254;
    while (e > 0) {
        if (e & 1) result = gmul(result, base);
        base = gmul(base, base);
        e >>= 1;
    }
    return a == 0 ? 0 : result;
}

constexpr std::uint8_t rotl8(std::uint8_t b, int s) {
    return static_cast<std::uint8_t>((b << s) | (b >> (8 - s)));
}

constexpr std::uint32_t word(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    return (static_cast<std::uint32_t>(b0) << 24) | (static_cast<std::uint32_t>(b1) << 16) |
           (static_cast<std::uint32_t>(b2) << 8) | static_cast<std::uint32_t>(b3);
}

constexpr std::uint32_t ror8(std::uint32_t w) {
    return (w >> 8) | (w << 24);
}

// Rcon[i] for i = 1 ... 29 is enough for 32-byte blocks under 16-byte keys (120 words / 4).
constexpr int kRconCount = 30;

struct Tables {
    std::uint8_t S[256];
    std::uint8_t Si[256];
    // Round tables: SubBytes + MixColumns for one input row, the rows rotated by one byte each.
    std::uint32_t Te[4][256];
    // Inverse round tables: InvSubBytes + InvMixColumns.
    std::uint32_t Td[4][256];
    // InvMixColumns alone, for the decryption round keys.
    std::uint32_t U[4][256];
    std::uint8_t rcon[kRconCount];
};

constexpr Tables makeTables() {
    Tables t{};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t inv = ginv(static_cast<std::uint8_t>(x));
        const std::uint8_t s = static_cast<std::uint8_t>(inv ^ rotl8(inv, 1) ^ rotl8(inv, 2) ^
                                                         rotl8(inv, 3) ^ rotl8(inv, 4) ^ 0x63);
        t.S[x] = s;
        t.Si[s] = static_cast<std::uint8_t>(x);
    }
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = t.S[x];
        const std::uint8_t si = t.Si[x];
        const std::uint8_t b = static_cast<std::uint8_t>(x);
        t.Te[0][x] = word(gmul(s, 2), s, s, gmul(s, 3));
        t.Td[0][x] = word(gmul(si, 14), gmul(si, 9), gmul(si, 13), gmul(si, 11));
        t.U[0][x] = word(gmul(b, 14), gmul(b, 9), gmul(b, 13), gmul(b, 11));
        for (int k = 1; k < 4; ++k) {
            t.Te[k][x] = ror8(t.Te[k - 1][x]);
            t.Td[k][x] = ror8(t.Td[k - 1][x]);
            t.U[k][x] = ror8(t.U[k - 1][x]);
        }
    }
    std::uint8_t rc = 1;
    for (int i = 1; i < kRconCount; ++i) {
        t.rcon[i] = rc;
        rc = xtime(rc);
    }
    return t;
}

constexpr Tables kTables = makeTables();

// Row-shift offsets of rows 1, 2 and 3, by block columns (4, 6, 8).
constexpr int kShift[3][3] = {{1, 2, 3}, {1, 2, 3}, {1, 3, 4}};

static_assert(kTables.S[0x00] == 0x63 && kTables.S[0x53] == 0xed && kTables.S[0xff] == 0x16,
              "S-box");
static_assert(kTables.Si[0x63] == 0x00 && kTables.Si[0x16] == 0xff, "inverse S-box");
static_assert(kTables.rcon[10] == 0x36, "round constants");

const int* shiftsFor(int columns) {
    return kShift[columns == 4 ? 0 : (columns == 6 ? 1 : 2)];
}

constexpr std::uint8_t byteOf(std::uint32_t w, int row) {
    return static_cast<std::uint8_t>(w >> (24 - 8 * row));
}

std::uint32_t subWord(std::uint32_t w) {
    return word(kTables.S[byteOf(w, 0)], kTables.S[byteOf(w, 1)], kTables.S[byteOf(w, 2)],
                kTables.S[byteOf(w, 3)]);
}

std::uint32_t loadWord(const unsigned char* p) {
    return word(p[0], p[1], p[2], p[3]);
}

void storeWord(std::uint32_t w, unsigned char* p) {
    p[0] = byteOf(w, 0);
    p[1] = byteOf(w, 1);
    p[2] = byteOf(w, 2);
    p[3] = byteOf(w, 3);
}

bool validSize(int bytes) {
    return bytes == 16 || bytes == 24 || bytes == 32;
}

// ---- the crypto library -------------------------------------------------------------------

// The context of (mode, direction) in LibraryKey's array.
int contextIndex(int mode, bool encrypt) {
    const int m = (mode == CRijndael::CBC || mode == CRijndael::CFB) ? mode : CRijndael::ECB;
    return 2 * m + (encrypt ? 0 : 1);
}

const EVP_CIPHER* libraryCipher(int mode, int keyLength) {
    switch (mode) {
        case CRijndael::CBC:
            return keyLength == 16 ? EVP_aes_128_cbc()
                                   : (keyLength == 24 ? EVP_aes_192_cbc() : EVP_aes_256_cbc());
        case CRijndael::CFB:
            return keyLength == 16 ? EVP_aes_128_cfb128()
                                   : (keyLength == 24 ? EVP_aes_192_cfb128() : EVP_aes_256_cfb128());
        default:
            return keyLength == 16 ? EVP_aes_128_ecb()
                                   : (keyLength == 24 ? EVP_aes_192_ecb() : EVP_aes_256_ecb());
    }
}

// Logs the library's first queued error after `what` and empties its queue.
void logLibraryError(const char* operation, const char* what) {
    char reason[kLibraryReasonBytes] = "no reason given";
    const unsigned long code = ERR_get_error();
    if (code != 0) ERR_error_string_n(code, reason, sizeof reason);
    ERR_clear_error();
    platform::log("CRijndael::%s: the crypto library %s (%s)", operation, what, reason);
}

}  // namespace

// ---- library contexts -----------------------------------------------------------------------

CRijndael::LibraryKey::LibraryKey(const LibraryKey& other) {
    *this = other;
}

CRijndael::LibraryKey& CRijndael::LibraryKey::operator=(const LibraryKey& other) {
    if (this == &other) return *this;
    clear();
    if (!other.ready()) return *this;
    for (int i = 0; i < kContexts; ++i) {
        m_ctx[i] = EVP_CIPHER_CTX_new();
        if (m_ctx[i] == nullptr || EVP_CIPHER_CTX_copy(m_ctx[i], other.m_ctx[i]) != 1) {
            logLibraryError("copy", "could not copy a key; the copy runs on its own tables");
            clear();
            return *this;
        }
    }
    return *this;
}

CRijndael::LibraryKey::LibraryKey(LibraryKey&& other) noexcept {
    std::swap(m_ctx, other.m_ctx);
}

CRijndael::LibraryKey& CRijndael::LibraryKey::operator=(LibraryKey&& other) noexcept {
    if (this != &other) {
        clear();
        std::swap(m_ctx, other.m_ctx);
    }
    return *this;
}

CRijndael::LibraryKey::~LibraryKey() {
    clear();
}

void CRijndael::LibraryKey::clear() {
    for (evp_cipher_ctx_st*& ctx : m_ctx) {
        EVP_CIPHER_CTX_free(ctx);
        ctx = nullptr;
    }
}

bool CRijndael::LibraryKey::make(const unsigned char* key, int keyLength) {
    clear();
    const unsigned char zeroChain[kAesBlock] = {};
    for (int mode : {ECB, CBC, CFB}) {
        for (bool encrypt : {true, false}) {
            evp_cipher_ctx_st*& ctx = m_ctx[contextIndex(mode, encrypt)];
            ctx = EVP_CIPHER_CTX_new();
            // Whole blocks only, never a padding block (no effect on CFB).
            if (ctx == nullptr ||
                EVP_CipherInit_ex(ctx, libraryCipher(mode, keyLength), nullptr, key,
                                  mode == ECB ? nullptr : zeroChain, encrypt ? 1 : 0) != 1 ||
                EVP_CIPHER_CTX_set_padding(ctx, 0) != 1) {
                logLibraryError("MakeKey", "refused the key; the key is unchanged");
                clear();
                return false;
            }
        }
    }
    return true;
}

bool CRijndael::LibraryKey::run(int mode, bool encrypt, const unsigned char* in,
                                unsigned char* out, std::size_t n, unsigned char* chain,
                                const char* operation) const {
    evp_cipher_ctx_st* ctx = m_ctx[contextIndex(mode, encrypt)];
    const bool chained = mode == CBC || mode == CFB;
    for (std::size_t done = 0; done < n;) {
        const std::size_t part = n - done < kMaxLibraryRun ? n - done : kMaxLibraryRun;
        const unsigned char* src = in + done;
        unsigned char* dst = out + done;
        // Deciphering, the next chain block is the last ciphertext block of the input, which an
        // in-place run overwrites.
        unsigned char lastIn[kAesBlock] = {};
        if (chained) {
            if (!encrypt) std::memcpy(lastIn, src + part - kAesBlock, kAesBlock);
            if (EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, chain, -1) != 1) {
                logLibraryError(operation, "refused the chain block; the run stopped");
                return false;
            }
        }
        int written = 0;
        if (EVP_CipherUpdate(ctx, dst, &written, src, static_cast<int>(part)) != 1 ||
            written != static_cast<int>(part)) {
            logLibraryError(operation, "failed; the run stopped");
            return false;
        }
        if (chained) std::memcpy(chain, encrypt ? dst + part - kAesBlock : lastIn, kAesBlock);
        done += part;
    }
    return true;
}

// ---- key ----------------------------------------------------------------------------------

bool CRijndael::MakeKey(const char* key, const char* chain, int keyLength, int blockSize) {
    if (key == nullptr || chain == nullptr) {
        platform::log("CRijndael::MakeKey: no %s given; the key is unchanged",
                      key == nullptr ? "key" : "chain block");
        return false;
    }
    if (!validSize(keyLength) || !validSize(blockSize)) {
        platform::log(
            "CRijndael::MakeKey: key length %d / block size %d is not 16, 24 or 32; "
            "the key is unchanged",
            keyLength, blockSize);
        return false;
    }
    // The library contexts first: when the library refuses the key, nothing has changed yet.
    LibraryKey library;
    if (blockSize == kAesBlock && m_engine == Engine::Library &&
        !library.make(reinterpret_cast<const unsigned char*>(key), keyLength))
        return false;
    m_library = std::move(library);

    const int nk = keyLength / 4;
    const int nb = blockSize / 4;
    const int rounds = (nk > nb ? nk : nb) + 6;
    const int total = nb * (rounds + 1);

    m_keylength = keyLength;
    m_blockSize = blockSize;
    m_iROUNDS = rounds;
    std::memset(m_chain0, 0, sizeof m_chain0);
    std::memcpy(m_chain0, chain, static_cast<std::size_t>(blockSize));
    std::memcpy(m_chain, m_chain0, sizeof m_chain);
    std::memset(m_Ke, 0, sizeof m_Ke);
    std::memset(m_Kd, 0, sizeof m_Kd);

    const unsigned char* k = reinterpret_cast<const unsigned char*>(key);
    for (int i = 0; i < nk; ++i) m_tk[i] = loadWord(k + 4 * i);

    // The expanded key, word by word: word i is column i % nb of round i / nb. The window m_tk
    // holds the last nk words and is renewed nk words at a time.
    int done = 0;
    for (int i = 0; i < nk && done < total; ++i, ++done) m_Ke[done / nb][done % nb] = m_tk[i];
    int rconIndex = 1;
    while (done < total) {
        const std::uint32_t last = m_tk[nk - 1];
        m_tk[0] ^= subWord((last << 8) | (last >> 24)) ^
                   (static_cast<std::uint32_t>(kTables.rcon[rconIndex++]) << 24);
        if (nk != 8) {
            for (int i = 1; i < nk; ++i) m_tk[i] ^= m_tk[i - 1];
        } else {
            for (int i = 1; i < 4; ++i) m_tk[i] ^= m_tk[i - 1];
            m_tk[4] ^= subWord(m_tk[3]);
            for (int i = 5; i < 8; ++i) m_tk[i] ^= m_tk[i - 1];
        }
        for (int i = 0; i < nk && done < total; ++i, ++done) m_Ke[done / nb][done % nb] = m_tk[i];
    }

    // Equivalent inverse cipher: the round keys in reverse order, the inner ones passed through
    // InvMixColumns.
    for (int r = 0; r <= rounds; ++r) {
        for (int c = 0; c < nb; ++c) {
            const std::uint32_t w = m_Ke[rounds - r][c];
            if (r == 0 || r == rounds) {
                m_Kd[r][c] = w;
            } else {
                m_Kd[r][c] = kTables.U[0][byteOf(w, 0)] ^ kTables.U[1][byteOf(w, 1)] ^
                             kTables.U[2][byteOf(w, 2)] ^ kTables.U[3][byteOf(w, 3)];
            }
        }
    }
    std::memset(m_tk, 0, sizeof m_tk);
    m_bKeyInit = true;
    return true;
}

std::uint32_t CRijndael::GetEncryptionRoundKeyWord(int round, int column) const {
    if (!m_bKeyInit || round < 0 || round > m_iROUNDS || column < 0 || column >= m_blockSize / 4)
        return 0;
    return m_Ke[round][column];
}

bool CRijndael::ready(const char* operation) const {
    if (!m_bKeyInit) {
        platform::log("CRijndael::%s: no key has been made; nothing done", operation);
        return false;
    }
    return true;
}

// The library runs whole buffers, read and written in one pass: it takes `in` and `out` as the
// same buffer or as separate ones. A run between buffers that partly overlap goes block by block on
// the tables, as it always did.
bool CRijndael::libraryRuns(const unsigned char* in, const unsigned char* out,
                            std::size_t n) const {
    if (!m_library.ready()) return false;
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(in);
    const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(out);
    return a == b || a + n <= b || b + n <= a;
}

// ---- blocks -------------------------------------------------------------------------------

void CRijndael::encryptWords(const unsigned char* in, unsigned char* out, int columns,
                             std::uint32_t* a, std::uint32_t* t) const {
    const int* sh = shiftsFor(columns);
    for (int c = 0; c < columns; ++c) a[c] = loadWord(in + 4 * c) ^ m_Ke[0][c];
    for (int r = 1; r < m_iROUNDS; ++r) {
        for (int c = 0; c < columns; ++c) {
            t[c] = kTables.Te[0][byteOf(a[c], 0)] ^
                   kTables.Te[1][byteOf(a[(c + sh[0]) % columns], 1)] ^
                   kTables.Te[2][byteOf(a[(c + sh[1]) % columns], 2)] ^
                   kTables.Te[3][byteOf(a[(c + sh[2]) % columns], 3)] ^ m_Ke[r][c];
        }
        for (int c = 0; c < columns; ++c) a[c] = t[c];
    }
    for (int c = 0; c < columns; ++c) {
        t[c] = word(kTables.S[byteOf(a[c], 0)], kTables.S[byteOf(a[(c + sh[0]) % columns], 1)],
                    kTables.S[byteOf(a[(c + sh[1]) % columns], 2)],
                    kTables.S[byteOf(a[(c + sh[2]) % columns], 3)]) ^
               m_Ke[m_iROUNDS][c];
    }
    for (int c = 0; c < columns; ++c) storeWord(t[c], out + 4 * c);
}

void CRijndael::decryptWords(const unsigned char* in, unsigned char* out, int columns,
                             std::uint32_t* a, std::uint32_t* t) const {
    const int* sh = shiftsFor(columns);
    for (int c = 0; c < columns; ++c) a[c] = loadWord(in + 4 * c) ^ m_Kd[0][c];
    for (int r = 1; r < m_iROUNDS; ++r) {
        for (int c = 0; c < columns; ++c) {
            t[c] = kTables.Td[0][byteOf(a[c], 0)] ^
                   kTables.Td[1][byteOf(a[(c + columns - sh[0]) % columns], 1)] ^
                   kTables.Td[2][byteOf(a[(c + columns - sh[1]) % columns], 2)] ^
                   kTables.Td[3][byteOf(a[(c + columns - sh[2]) % columns], 3)] ^ m_Kd[r][c];
        }
        for (int c = 0; c < columns; ++c) a[c] = t[c];
    }
    for (int c = 0; c < columns; ++c) {
        t[c] = word(kTables.Si[byteOf(a[c], 0)],
                    kTables.Si[byteOf(a[(c + columns - sh[0]) % columns], 1)],
                    kTables.Si[byteOf(a[(c + columns - sh[1]) % columns], 2)],
                    kTables.Si[byteOf(a[(c + columns - sh[2]) % columns], 3)]) ^
               m_Kd[m_iROUNDS][c];
    }
    for (int c = 0; c < columns; ++c) storeWord(t[c], out + 4 * c);
}

bool CRijndael::DefEncryptBlock(const unsigned char* in, unsigned char* out) const {
    if (!ready("DefEncryptBlock")) return false;
    if (in == nullptr || out == nullptr) {
        platform::log("CRijndael::DefEncryptBlock: null block; nothing done");
        return false;
    }
    if (m_blockSize != 16) {
        platform::log(
            "CRijndael::DefEncryptBlock: the key is made for %d-byte blocks, not 16; "
            "nothing done",
            m_blockSize);
        return false;
    }
    if (libraryRuns(in, out, kAesBlock))
        return m_library.run(ECB, true, in, out, kAesBlock, nullptr, "DefEncryptBlock");
    std::uint32_t a[4];
    std::uint32_t t[4];
    encryptWords(in, out, 4, a, t);
    return true;
}

bool CRijndael::DefDecryptBlock(const unsigned char* in, unsigned char* out) const {
    if (!ready("DefDecryptBlock")) return false;
    if (in == nullptr || out == nullptr) {
        platform::log("CRijndael::DefDecryptBlock: null block; nothing done");
        return false;
    }
    if (m_blockSize != 16) {
        platform::log(
            "CRijndael::DefDecryptBlock: the key is made for %d-byte blocks, not 16; "
            "nothing done",
            m_blockSize);
        return false;
    }
    if (libraryRuns(in, out, kAesBlock))
        return m_library.run(ECB, false, in, out, kAesBlock, nullptr, "DefDecryptBlock");
    std::uint32_t a[4];
    std::uint32_t t[4];
    decryptWords(in, out, 4, a, t);
    return true;
}

bool CRijndael::EncryptBlock(const unsigned char* in, unsigned char* out) {
    if (!ready("EncryptBlock")) return false;
    if (m_blockSize == 16) return DefEncryptBlock(in, out);
    if (in == nullptr || out == nullptr) {
        platform::log("CRijndael::EncryptBlock: null block; nothing done");
        return false;
    }
    encryptWords(in, out, m_blockSize / 4, m_a, m_t);
    return true;
}

bool CRijndael::DecryptBlock(const unsigned char* in, unsigned char* out) {
    if (!ready("DecryptBlock")) return false;
    if (m_blockSize == 16) return DefDecryptBlock(in, out);
    if (in == nullptr || out == nullptr) {
        platform::log("CRijndael::DecryptBlock: null block; nothing done");
        return false;
    }
    decryptWords(in, out, m_blockSize / 4, m_a, m_t);
    return true;
}

// ---- runs of blocks -----------------------------------------------------------------------
// The table path below is the class's own definition of the modes; the library path gives the
// same bytes (its CFB is the full-block CFB of this class when every run is whole blocks).

bool CRijndael::Encrypt(const unsigned char* in, unsigned char* out, std::size_t n, int mode) {
    if (!ready("Encrypt")) return false;
    const std::size_t bs = static_cast<std::size_t>(m_blockSize);
    const std::size_t blocks = n / bs;
    if (blocks == 0) return true;
    if (in == nullptr || out == nullptr) {
        platform::log("CRijndael::Encrypt: null buffer for %zu bytes; nothing done", n);
        return false;
    }
    if (libraryRuns(in, out, blocks * bs))
        return m_library.run(mode, true, in, out, blocks * bs, m_chain, "Encrypt");
    const int columns = m_blockSize / 4;
    unsigned char work[kMaxBlockSize];
    for (std::size_t b = 0; b < blocks; ++b) {
        const unsigned char* src = in + b * bs;
        unsigned char* dst = out + b * bs;
        if (mode == CBC) {
            for (std::size_t i = 0; i < bs; ++i) m_chain[i] ^= src[i];
            encryptWords(m_chain, m_chain, columns, m_a, m_t);
            std::memcpy(dst, m_chain, bs);
        } else if (mode == CFB) {
            encryptWords(m_chain, work, columns, m_a, m_t);
            for (std::size_t i = 0; i < bs; ++i) work[i] ^= src[i];
            std::memcpy(dst, work, bs);
            std::memcpy(m_chain, work, bs);
        } else {
            encryptWords(src, dst, columns, m_a, m_t);
        }
    }
    return true;
}

bool CRijndael::Decrypt(const unsigned char* in, unsigned char* out, std::size_t n, int mode) {
    if (!ready("Decrypt")) return false;
    const std::size_t bs = static_cast<std::size_t>(m_blockSize);
    const std::size_t blocks = n / bs;
    if (blocks == 0) return true;
    if (in == nullptr || out == nullptr) {
        platform::log("CRijndael::Decrypt: null buffer for %zu bytes; nothing done", n);
        return false;
    }
    if (libraryRuns(in, out, blocks * bs))
        return m_library.run(mode, false, in, out, blocks * bs, m_chain, "Decrypt");
    const int columns = m_blockSize / 4;
    unsigned char work[kMaxBlockSize];
    unsigned char cipher[kMaxBlockSize];
    for (std::size_t b = 0; b < blocks; ++b) {
        const unsigned char* src = in + b * bs;
        unsigned char* dst = out + b * bs;
        if (mode == CBC) {
            std::memcpy(cipher, src, bs);  // src and dst may be the same block
            decryptWords(cipher, work, columns, m_a, m_t);
            for (std::size_t i = 0; i < bs; ++i)
                dst[i] = static_cast<unsigned char>(work[i] ^ m_chain[i]);
            std::memcpy(m_chain, cipher, bs);
        } else if (mode == CFB) {
            std::memcpy(cipher, src, bs);
            encryptWords(m_chain, work, columns, m_a, m_t);
            for (std::size_t i = 0; i < bs; ++i)
                dst[i] = static_cast<unsigned char>(work[i] ^ cipher[i]);
            std::memcpy(m_chain, cipher, bs);
        } else {
            decryptWords(src, dst, columns, m_a, m_t);
        }
    }
    return true;
}
