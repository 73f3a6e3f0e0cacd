// The block cipher (published AES vectors, a plain byte-wise Rijndael for the wide blocks, the
// chained modes, the crypto library's path against the table path, copies of a keyed cipher), the
// level-file cipher on buffers and files, and the enciphering tool.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/log.h"
#include "savedata/CRijndael.h"
#include "savedata/CVornXMLEncryptHelper.h"

#if !defined(VELMORA_LEVEL_KEY) && __has_include("velmora/level_key.h")
#include "velmora/level_key.h"
#endif

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Turns a string of hex digit pairs into bytes: "69c4" gives 0x69, 0xc4. The bound i + 1 < size()
// means an empty string gives no bytes and a lone last digit is dropped. std::stoul throws on a
// pair that does not start like a number.
Bytes hex(const std::string& text) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return out;
}

// Counts up from start, one per byte, and wraps at 256 because of the cast: sequence(32, 0x80) is
// 0x80 to 0x9f, while sequence(3, 0xff) would be 0xff, 0x00, 0x01.
Bytes sequence(std::size_t n, unsigned start = 0) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(start + i);
    return out;
}

// A view of the same memory, not a copy, so it is good only while the vector lives and is not
// resized. There is no terminating zero; the length has to travel separately.
const char* chars(const Bytes& b) {
    return reinterpret_cast<const char*>(b.data());
}

// The journal may already hold lines from earlier tests, so callers take this count before an
// operation and compare the difference, never the absolute number.
std::size_t logCount() {
    return platform::logging::journal().size();
}

// ---- a plain byte-wise Rijndael, straight from the definitions, to check the table code ------

struct ReferenceRijndael {
    // Multiplication in the AES field GF(2^8) by shift and add: a is doubled each step and added
    // into p by XOR where b has a bit. When a doubling pushes out bit 7, XOR with 0x1b reduces it.
    // Traced for mul(0x80, 2): the first step turns a into 0x1b, the second adds it, so the result
    // is 0x1b.
    static std::uint8_t mul(std::uint8_t a, std::uint8_t b) {
        std::uint8_t p = 0;
        for (int i = 0; i < 8; ++i) {
            if (b & 1) p ^= a;
            // The top bit has to be noted before the shift, since the cast back to eight bits
            // loses it.
            const bool high = (a & 0x80) != 0;
            a = static_cast<std::uint8_t>(a << 1);
            if (high) a ^= 0x1b;
            b >>= 1;
        }
        return p;
    }
    // Finds the field inverse by trying every y, then applies the affine step bit by bit. For x =
    // 1 the inverse is 1, the five rotated bits give 0x1f, and 0x63 ^ 0x1f = 0x7c. Slow, but it
    // needs no table that could share an error with the code under test.
    static std::uint8_t sbox(std::uint8_t x) {
        std::uint8_t inv = 0;
        // Zero has no inverse and is defined to use 0 here, so the loop is skipped for it and the
        // result is 0x63 alone.
        for (int y = 1; y < 256 && x != 0; ++y)
            if (mul(x, static_cast<std::uint8_t>(y)) == 1) inv = static_cast<std::uint8_t>(y);
        std::uint8_t s = 0x63;
        for (int bit = 0; bit < 8; ++bit) {
            const int v = ((inv >> bit) ^ (inv >> ((bit + 4) % 8)) ^ (inv >> ((bit + 5) % 8)) ^
                           (inv >> ((bit + 6) % 8)) ^ (inv >> ((bit + 7) % 8))) &
                          1;
            s ^= static_cast<std::uint8_t>(v << bit);
        }
        return s;
    }

    // Enciphers exactly one block. The block size is taken from in.size() and the key size from
    // key.size(), both expected to be 16, 24 or 32 bytes. The S-box is rebuilt on each call, which
    // is fine for a handful of blocks but not for long runs.
    static Bytes encrypt(const Bytes& key, const Bytes& in) {
        std::uint8_t S[256];
        for (int x = 0; x < 256; ++x) S[x] = sbox(static_cast<std::uint8_t>(x));
        const int nk = static_cast<int>(key.size()) / 4;
        const int nb = static_cast<int>(in.size()) / 4;
        // The larger of key and block decides the number of rounds: a 16-byte key with a 32-byte
        // block gives max(4, 8) + 6 = 14, not the 10 of AES-128.
        const int nr = std::max(nk, nb) + 6;
        // One four-byte word for each state column of each round key, with one round key more than
        // there are rounds: 4 * 11 = 44 words for AES-128, 8 * 15 = 120 for a 32-byte block.
        std::vector<Bytes> w(static_cast<std::size_t>(nb * (nr + 1)), Bytes(4));
        // The round constant is doubled in the field rather than read from a short list, because
        // wide blocks need many of them: a 16-byte key with a 32-byte block uses 29, at words 4, 8
        // and so on up to 116.
        std::uint8_t rcon = 1;
        for (int i = 0; i < nb * (nr + 1); ++i) {
            if (i < nk) {
                for (int j = 0; j < 4; ++j) w[i][j] = key[4 * i + j];
                continue;
            }
            Bytes t = w[i - 1];
            // The first word of each key-length group is rotated by one byte, substituted and
            // mixed with the round constant, which touches the first byte only.
            if (i % nk == 0) {
                t = {S[t[1]], S[t[2]], S[t[3]], S[t[0]]};
                t[0] ^= rcon;
                rcon = mul(rcon, 2);
            } else if (nk > 6 && i % nk == 4) {
                // Keys of 32 bytes (nk = 8) get one more substitution in the middle of each group,
                // without rotation or constant. Shorter keys never come here because of nk > 6.
                t = {S[t[0]], S[t[1]], S[t[2]], S[t[3]]};
            }
            for (int j = 0; j < 4; ++j) w[i][j] = static_cast<std::uint8_t>(w[i - nk][j] ^ t[j]);
        }
        // How far each row rotates left. Blocks of 16 and 24 bytes use 0, 1, 2, 3; the 32-byte
        // block uses 0, 1, 3, 4. The difference shows only with wide blocks, so the AES vectors
        // cannot catch a mistake here.
        const int shift[4] = {0, 1, nb == 8 ? 3 : 2, nb == 8 ? 4 : 3};
        std::vector<Bytes> s(4, Bytes(static_cast<std::size_t>(nb)));
        // The state is filled column by column: byte 4 * c + r goes to row r, column c, so byte 6
        // lands in row 2 of column 1. The output loop at the end has to use the same order.
        for (int c = 0; c < nb; ++c)
            for (int r = 0; r < 4; ++r) s[r][c] = in[4 * c + r];
        auto addKey = [&](int round) {
            for (int c = 0; c < nb; ++c)
                for (int r = 0; r < 4; ++r) s[r][c] ^= w[round * nb + c][r];
        };
        addKey(0);
        for (int round = 1; round <= nr; ++round) {
            for (auto& row : s)
                for (auto& b : row) b = S[b];
            // Rows are rotated from s into a copy. Writing into s directly would overwrite columns
            // that later columns of the same row still have to read.
            std::vector<Bytes> shifted = s;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < nb; ++c) shifted[r][c] = s[r][(c + shift[r]) % nb];
            s = shifted;
            // The last round leaves out the column mixing, as the cipher is defined; only
            // substitution, row shift and key addition remain.
            if (round != nr) {
                for (int c = 0; c < nb; ++c) {
                    // The four old bytes are saved first because each new byte of the column
                    // depends on all of them.
                    const std::uint8_t a0 = s[0][c], a1 = s[1][c], a2 = s[2][c], a3 = s[3][c];
                    s[0][c] = mul(a0, 2) ^ mul(a1, 3) ^ a2 ^ a3;
                    s[1][c] = a0 ^ mul(a1, 2) ^ mul(a2, 3) ^ a3;
                    s[2][c] = a0 ^ a1 ^ mul(a2, 2) ^ mul(a3, 3);
                    s[3][c] = mul(a0, 3) ^ a1 ^ a2 ^ mul(a3, 2);
                }
            }
            addKey(round);
        }
        Bytes out(in.size());
        for (int c = 0; c < nb; ++c)
            for (int r = 0; r < 4; ++r) out[4 * c + r] = s[r][c];
        return out;
    }
};

// Makes a cipher with its key set. The default chain block is 32 zero bytes, enough for the widest
// block. MakeKey is checked with EXPECT, since ASSERT works only in functions returning void;
// after a failure the test goes on with the cipher as MakeKey left it.
CRijndael keyed(const Bytes& key, int blockSize, const Bytes& chain = Bytes(32, 0),
                CRijndael::Engine engine = CRijndael::Engine::Library) {
    CRijndael cipher(engine);
    EXPECT_TRUE(cipher.MakeKey(chars(key), chars(chain), static_cast<int>(key.size()), blockSize));
    return cipher;
}

// ---- temporary files ------------------------------------------------------------------------

class TempDir {
public:
    // mkdtemp replaces the six X characters in the array it is given, so the pattern is copied
    // into a writable, zero-terminated buffer and the final name is read back from there. The
    // check is an EXPECT because ASSERT cannot be used in a constructor.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "velmora-cipher-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        EXPECT_NE(::mkdtemp(name.data()), nullptr);
        m_path = name.data();
    }
    // The error_code overload reports a failed removal through ec instead of throwing, which must
    // not happen out of a destructor. The value is ignored: a leftover directory does not fail a
    // test.
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }
    fs::path operator/(const std::string& name) const { return m_path / name; }

private:
    fs::path m_path;
};

// Binary mode keeps the bytes, CR LF included, as they are, and trunc discards earlier content.
// The stream closes on return, so the file is complete before a cipher call or the tool opens it.
void writeBytes(const fs::path& p, const Bytes& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(chars(bytes), static_cast<std::streamsize>(bytes.size()));
}

Bytes readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The extra parentheses around the first iterator stop the expression from being parsed as a
    // function declaration. A file that cannot be opened reads as an empty vector, so callers
    // notice it through a size or content mismatch.
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes textBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// A level-like text with CR LF line ends, exactly n bytes long.
Bytes levelText(std::size_t n) {
    // One repeat is 30 bytes with no zero byte in it. That lets strlen find the end of the text
    // after zero padding.
    const std::string line = "Area_Mask_Total\t1\r\n0\t0\t0\t8\t8\r\n";
    std::string s;
    while (s.size() < n) s += line;
    // Cuts the last repeat short where needed: for n = 37 the text is one whole repeat and the
    // first 7 bytes of the next.
    s.resize(n);
    return textBytes(s);
}

// Counts direct entries only; a subdirectory counts as one, whatever it holds. The tests use it to
// notice temporary files left beside the level file.
std::size_t entriesIn(const fs::path& dir) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Deciphers a file's content with the game's buffer operation, as the level reader does.
Bytes decodeLikeTheReader(const Bytes& content) {
    // The array has to come from new[]: decodeBuffer takes the pointer itself and may put another
    // array in its place, and the caller then releases whichever one it holds with delete[].
    unsigned char* buffer = new unsigned char[content.size() + 1];
    if (!content.empty()) std::memcpy(buffer, content.data(), content.size());
    buffer[content.size()] = 0;
    EXPECT_TRUE(
        CVornXMLEncryptHelper::_instance.decodeBuffer(buffer, static_cast<int>(content.size())));
    // One byte more than the content is copied, so callers can also check the terminating zero. An
    // input of 16 bytes therefore gives 17.
    Bytes out(buffer, buffer + content.size() + 1);
    delete[] buffer;
    return out;
}

}  // namespace

// ---- CRijndael --------------------------------------------------------------------------------

TEST(Rijndael, FipsVectorsThroughEveryEntryPoint) {
    struct Vector {
        const char* name;
        const char* key;
        const char* plain;
        const char* cipher;
        int rounds;
    };
    // The expected rounds follow the key length, since the block is always 16 bytes: 16 / 4 + 6 =
    // 10, 24 / 4 + 6 = 12, 32 / 4 + 6 = 14.
    const Vector vectors[] = {
        {"C.1 AES-128", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
         "69c4e0d86a7b0430d8cdb78070b4c55a", 10},
        {"C.2 AES-192", "000102030405060708090a0b0c0d0e0f1011121314151617",
         "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191", 12},
        {"C.3 AES-256", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089", 14},
        {"B AES-128", "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
         "3925841d02dc09fbdc118597196a0b32", 10},
    };
    for (const auto engine : {CRijndael::Engine::Library, CRijndael::Engine::Tables}) {
        for (const Vector& v : vectors) {
            SCOPED_TRACE(std::string(v.name) + (engine == CRijndael::Engine::Tables ? ", tables" : ""));
            CRijndael c = keyed(hex(v.key), 16, Bytes(32, 0), engine);
            EXPECT_EQ(c.GetRounds(), v.rounds);
            const Bytes plain = hex(v.plain);
            const Bytes cipher = hex(v.cipher);
            Bytes out(16);
            // ASSERT on the calls, EXPECT on the bytes: after a refused call the contents of out
            // mean nothing and the test stops, while a wrong result still lets the other entry
            // points be checked.
            ASSERT_TRUE(c.DefEncryptBlock(plain.data(), out.data()));
            EXPECT_EQ(out, cipher);
            ASSERT_TRUE(c.DefDecryptBlock(cipher.data(), out.data()));
            EXPECT_EQ(out, plain);
            ASSERT_TRUE(c.EncryptBlock(plain.data(), out.data()));
            EXPECT_EQ(out, cipher);
            ASSERT_TRUE(c.DecryptBlock(cipher.data(), out.data()));
            EXPECT_EQ(out, plain);

            // ECB over two blocks and a 5-byte tail: the tail is neither read nor written.
            Bytes in = plain;
            in.insert(in.end(), plain.begin(), plain.end());
            in.insert(in.end(), {1, 2, 3, 4, 5});
            // The output starts as 0xee in every byte, so any write past the two whole blocks
            // shows up. The length passed below is 37, of which 32 bytes are worked on.
            Bytes run(in.size(), 0xee);
            ASSERT_TRUE(c.Encrypt(in.data(), run.data(), in.size(), 0));
            Bytes expected = cipher;
            expected.insert(expected.end(), cipher.begin(), cipher.end());
            expected.insert(expected.end(), 5, 0xee);
            EXPECT_EQ(run, expected);
            Bytes back(in.size(), 0xee);
            ASSERT_TRUE(c.Decrypt(run.data(), back.data(), 32, 0));
            EXPECT_EQ(Bytes(back.begin(), back.begin() + 32), Bytes(in.begin(), in.begin() + 32));
            EXPECT_EQ(Bytes(back.begin() + 32, back.end()), Bytes(5, 0xee));

            // In place.
            Bytes inPlace = cipher;
            ASSERT_TRUE(c.Decrypt(inPlace.data(), inPlace.data(), 16, 0));
            EXPECT_EQ(inPlace, plain);
        }
    }
}

// Each schedule word is built from earlier ones, so an error early in the expansion carries on
// into the last round key. Comparing that one for the three key sizes tests the whole chain.
TEST(Rijndael, KeyExpansionLastRoundKeys) {
    struct Expansion {
        const char* key;
        int round;
        // Words are read with the first key byte in the top eight bits, so they can be written as
        // the standard prints them.
        std::uint32_t words[4];
    };
    const Expansion cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", 10, {0xd014f9a8, 0xc9ee2589, 0xe13f0cc8, 0xb6630ca6}},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
         12,
         {0xe98ba06f, 0x448c773c, 0x8ecc7204, 0x01002202}},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         14,
         {0xfe4890d1, 0xe6188d0b, 0x046df344, 0x706c631e}},
    };
    for (const Expansion& e : cases) {
        SCOPED_TRACE(e.key);
        CRijndael c = keyed(hex(e.key), 16);
        ASSERT_EQ(c.GetRounds(), e.round);
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(c.GetEncryptionRoundKeyWord(e.round, col), e.words[col]);
        // The first round key is the key itself.
        const Bytes k = hex(e.key);
        // The bytes are widened to an unsigned 32-bit type before the shift. Without that, a first
        // byte of 0x80 or more, such as the 0x8e of the second key, would be shifted as a signed
        // int into its sign bit. For the first key the result is 0x2b7e1516.
        EXPECT_EQ(c.GetEncryptionRoundKeyWord(0, 0), (std::uint32_t{k[0]} << 24) |
                                                         (std::uint32_t{k[1]} << 16) |
                                                         (std::uint32_t{k[2]} << 8) | k[3]);
    }
}

// Covers the nine pairs of key and block size. Only three of them are AES; for the others the
// plain implementation above stands in for published vectors.
TEST(Rijndael, EveryKeyAndBlockSizeMatchesThePlainDefinition) {
    for (int keyLength : {16, 24, 32}) {
        for (int blockSize : {16, 24, 32}) {
            SCOPED_TRACE("key " + std::to_string(keyLength) + ", block " +
                         std::to_string(blockSize));
            const Bytes key = sequence(static_cast<std::size_t>(keyLength), 0x31);
            CRijndael c = keyed(key, blockSize);
            EXPECT_EQ(c.GetRounds(), std::max(keyLength, blockSize) / 4 + 6);
            // Two different plaintexts per pair: one starting at 0x00, and one from 0x80 on whose
            // bytes all have the top bit set.
            for (unsigned seed : {0u, 0x80u}) {
                const Bytes plain = sequence(static_cast<std::size_t>(blockSize), seed);
                Bytes out(static_cast<std::size_t>(blockSize));
                ASSERT_TRUE(c.EncryptBlock(plain.data(), out.data()));
                EXPECT_EQ(out, ReferenceRijndael::encrypt(key, plain));
                Bytes back(out.size());
                ASSERT_TRUE(c.DecryptBlock(out.data(), back.data()));
                EXPECT_EQ(back, plain);
                // Whole-buffer run in place, three blocks.
                Bytes run;
                // Three equal blocks in mode 0, where blocks do not influence each other, must
                // give three equal results. So the middle one can be compared with the
                // single-block output.
                for (int i = 0; i < 3; ++i) run.insert(run.end(), plain.begin(), plain.end());
                ASSERT_TRUE(c.Encrypt(run.data(), run.data(), run.size(), 0));
                EXPECT_EQ(Bytes(run.begin() + blockSize, run.begin() + 2 * blockSize), out);
                ASSERT_TRUE(c.Decrypt(run.data(), run.data(), run.size(), 0));
                EXPECT_EQ(Bytes(run.end() - blockSize, run.end()), plain);
            }
        }
    }
    // The reference agrees with the published AES-128 vector, so both read the same standard.
    EXPECT_EQ(ReferenceRijndael::encrypt(hex("000102030405060708090a0b0c0d0e0f"),
                                         hex("00112233445566778899aabbccddeeff")),
              hex("69c4e0d86a7b0430d8cdb78070b4c55a"));
}

TEST(Rijndael, ChainedModesCarryTheRegisterAcrossCalls) {
    // NIST SP 800-38A, F.2.1 (CBC) and F.3.13 (CFB128): two blocks, enciphered one call each.
    const Bytes key = hex("2b7e151628aed2a6abf7158809cf4f3c");
    const Bytes iv = hex("000102030405060708090a0b0c0d0e0f");
    const Bytes p1 = hex("6bc1bee22e409f96e93d7e117393172a");
    const Bytes p2 = hex("ae2d8a571e03ac9c9eb76fac45af8e51");
    struct Mode {
        int mode;
        const char* c1;
        const char* c2;
    };
    const Mode modes[] = {
        {CRijndael::CBC, "7649abac8119b246cee98e9b12e9197d", "5086cb9b507219ee95db113a917678b2"},
        {CRijndael::CFB, "3b3fd92eb72dad20333449f8e83cfb4a", "c8a64537a0b3a93fcde3cdad9f1ce58b"},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.mode);
        // Each mode starts from a newly keyed object, because the register left by the mode before
        // would change the first block.
        CRijndael enc = keyed(key, 16, iv);
        Bytes c1(16), c2(16);
        ASSERT_TRUE(enc.Encrypt(p1.data(), c1.data(), 16, m.mode));
        ASSERT_TRUE(enc.Encrypt(p2.data(), c2.data(), 16, m.mode));
        EXPECT_EQ(c1, hex(m.c1));
        EXPECT_EQ(c2, hex(m.c2));
        // The register kept moving: the same plaintext again gives a new ciphertext.
        Bytes c3(16);
        // Without a carried register this call would repeat c1, as the key, the plaintext and the
        // mode are the same as in the first call.
        ASSERT_TRUE(enc.Encrypt(p1.data(), c3.data(), 16, m.mode));
        EXPECT_NE(c3, c1);

        // Deciphering in one call, in place, on a fresh object with the same chain block.
        CRijndael dec = keyed(key, 16, iv);
        Bytes all = c1;
        all.insert(all.end(), c2.begin(), c2.end());
        all.insert(all.end(), c3.begin(), c3.end());
        ASSERT_TRUE(dec.Decrypt(all.data(), all.data(), all.size(), m.mode));
        Bytes expected = p1;
        expected.insert(expected.end(), p2.begin(), p2.end());
        expected.insert(expected.end(), p1.begin(), p1.end());
        EXPECT_EQ(all, expected);
    }
    // Wide blocks chain too: a round trip over 32-byte blocks in two calls each way.
    const Bytes chain = sequence(32, 0x90);
    for (int mode : {CRijndael::CBC, CRijndael::CFB}) {
        CRijndael enc = keyed(key, 32, chain);
        CRijndael dec = keyed(key, 32, chain);
        const Bytes plain = sequence(96, 3);
        Bytes c(96), back(96);
        // Enciphering is cut after 32 bytes and deciphering after 64. The round trip holds only if
        // the register depends on the data passed so far and not on where the calls were divided.
        ASSERT_TRUE(enc.Encrypt(plain.data(), c.data(), 32, mode));
        ASSERT_TRUE(enc.Encrypt(plain.data() + 32, c.data() + 32, 64, mode));
        ASSERT_TRUE(dec.Decrypt(c.data(), back.data(), 64, mode));
        ASSERT_TRUE(dec.Decrypt(c.data() + 64, back.data() + 64, 32, mode));
        EXPECT_EQ(back, plain) << "mode " << mode;
    }
}

// The crypto library's path and the table path on the same random keys, chain blocks and data:
// every key size, every mode, runs of 1 byte to 64 KiB, each run split over calls at a random
// block boundary (the register carries over), out of place with a guarded tail and in place.
TEST(Rijndael, LibraryAndTablesGiveTheSameBytes) {
    // A fixed seed makes the keys, data and split points the same in each run, so a failure can be
    // repeated.
    std::mt19937 random(20240522u);
    auto randomBytes = [&random](std::size_t n) {
        Bytes out(n);
        for (auto& b : out) b = static_cast<unsigned char>(random());
        return out;
    };
    // Enciphers or deciphers n bytes of `in` into `out` in two calls, the first of `split` bytes.
    auto inTwoCalls = [](CRijndael& c, bool encrypt, const unsigned char* in, unsigned char* out,
                         std::size_t n, std::size_t split, int mode) {
        // Picks the member function once and calls it through a pointer for both parts; this
        // relies on Encrypt and Decrypt having the same signature.
        const auto run = encrypt ? &CRijndael::Encrypt : &CRijndael::Decrypt;
        // The tail goes to the second call. With n = 100 and split = 32 it gets 68 bytes, which is
        // four blocks and 4 bytes left over. A split of 0, or one that leaves less than a block,
        // must still count as success.
        return (c.*run)(in, out, split, mode) && (c.*run)(in + split, out + split, n - split, mode);
    };
    // The lengths sit on and around block multiples and powers of two. For 1 and 15 there is no
    // whole block, so nothing may be written at all.
    const std::size_t lengths[] = {1,   15,  16,   17,   31,   32,   33,    48,    100,
                                   255, 256, 1000, 4095, 4096, 4097, 16389, 65535, 65536};
    const unsigned char kGuard = 0xa5;
    for (int keyLength : {16, 24, 32}) {
        // 7 is no mode: it works as ECB.
        for (int mode : {int{CRijndael::ECB}, int{CRijndael::CBC}, int{CRijndael::CFB}, 7}) {
            const Bytes key = randomBytes(static_cast<std::size_t>(keyLength));
            const Bytes chain = randomBytes(32);
            // The four objects live through all lengths, so in the chained modes each length
            // starts from the register the one before left. The deciphering pair has to be fed the
            // same data in the same order, or it would fall out of step with the enciphering pair.
            CRijndael library = keyed(key, 16, chain);
            CRijndael tables = keyed(key, 16, chain, CRijndael::Engine::Tables);
            CRijndael libraryBack = keyed(key, 16, chain);
            CRijndael tablesBack = keyed(key, 16, chain, CRijndael::Engine::Tables);
            for (std::size_t n : lengths) {
                SCOPED_TRACE("key " + std::to_string(keyLength) + ", mode " +
                             std::to_string(mode) + ", " + std::to_string(n) + " bytes");
                const Bytes plain = randomBytes(n);
                // Integer division rounds down to whole blocks: 100 / 16 * 16 = 96. The split is
                // then one of the multiples of 16 from 0 to 96, both ends included.
                const std::size_t whole = n / 16 * 16;
                const std::size_t split = random() % (whole / 16 + 1) * 16;

                // Out of place; the bytes past the whole blocks are left alone.
                Bytes byLibrary(n, kGuard), byTables(n, kGuard);
                ASSERT_TRUE(inTwoCalls(library, true, plain.data(), byLibrary.data(), n, split, mode));
                ASSERT_TRUE(inTwoCalls(tables, true, plain.data(), byTables.data(), n, split, mode));
                ASSERT_EQ(byLibrary, byTables);
                Bytes expected(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(whole));
                // Deciphering in place restores the plain blocks but has to leave the guard bytes
                // written over the tail, so the expected buffer ends in guards rather than in
                // plaintext.
                expected.resize(n, kGuard);
                EXPECT_EQ(Bytes(byLibrary.begin() + static_cast<std::ptrdiff_t>(whole), byLibrary.end()),
                          Bytes(n - whole, kGuard));

                // Back in place, split elsewhere.
                const std::size_t back = whole - split;
                ASSERT_TRUE(inTwoCalls(libraryBack, false, byLibrary.data(), byLibrary.data(), n, back, mode));
                ASSERT_TRUE(inTwoCalls(tablesBack, false, byTables.data(), byTables.data(), n, back, mode));
                ASSERT_EQ(byLibrary, byTables);
                EXPECT_EQ(byLibrary, expected);
            }
            // The single-block calls agree too.
            const Bytes block = randomBytes(16);
            Bytes a(16), b(16);
            ASSERT_TRUE(library.DefEncryptBlock(block.data(), a.data()));
            ASSERT_TRUE(tables.DefEncryptBlock(block.data(), b.data()));
            EXPECT_EQ(a, b);
            // Any 16 bytes can be deciphered, as the cipher maps blocks one to one, so random data
            // serves here without enciphering it first.
            ASSERT_TRUE(library.DecryptBlock(block.data(), a.data()));
            ASSERT_TRUE(tables.DecryptBlock(block.data(), b.data()));
            EXPECT_EQ(a, b);
        }
    }
}

// Buffers that partly overlap are not the same buffer: the run goes block by block, front to back,
// exactly as the tables always did it.
TEST(Rijndael, PartlyOverlappingBuffersRunAsTheTablesDo) {
    const Bytes key = sequence(16, 0x42);
    const Bytes chain = sequence(32, 0x17);
    for (int mode : {int{CRijndael::ECB}, int{CRijndael::CBC}, int{CRijndael::CFB}}) {
        // With a positive shift the output runs ahead of the input and overwrites bytes not yet
        // read. At 16, each block written becomes the next block read, so the result depends on
        // the order of work.
        for (std::ptrdiff_t shift : {-16, -5, 3, 16}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", out at in " + std::to_string(shift));
            CRijndael library = keyed(key, 16, chain);
            CRijndael tables = keyed(key, 16, chain, CRijndael::Engine::Tables);
            // The 160 bytes leave room on both sides: the output begins between 16 and 48 and ends
            // at 144 at the latest. The whole buffers are compared, so a write outside the range
            // would show as well.
            Bytes byLibrary = sequence(160, 9), byTables = byLibrary;
            // 96 bytes from offset 32 to offset 32 + shift of the same buffer.
            for (bool encrypt : {true, false}) {
                const auto run = encrypt ? &CRijndael::Encrypt : &CRijndael::Decrypt;
                // The deciphering pass works on whatever the first pass left and does not bring
                // the plaintext back; only the agreement of the two engines is tested.
                ASSERT_TRUE((library.*run)(&byLibrary[32], &byLibrary[32 + shift], 96, mode));
                ASSERT_TRUE((tables.*run)(&byTables[32], &byTables[32 + shift], 96, mode));
                EXPECT_EQ(byLibrary, byTables);
            }
        }
    }
}

// A copy or a moved-to object holds its own key and its own register; the original may go first.
TEST(Rijndael, CopiesAndMovesKeepTheirOwnKeyAndRegister) {
    const Bytes key = hex("2b7e151628aed2a6abf7158809cf4f3c");
    const Bytes iv = hex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = sequence(64, 5);
    Bytes expected(64);
    {
        // The expected bytes come from one run over all 64 bytes, made by the table engine, so
        // they do not depend on the library state that is copied and moved below.
        CRijndael reference = keyed(key, 16, iv, CRijndael::Engine::Tables);
        ASSERT_TRUE(reference.Encrypt(plain.data(), expected.data(), 64, CRijndael::CBC));
    }
    // Enciphers the second half of the plaintext. It matches expectedRest only if the object holds
    // the key and also the register as it stood after the first 32 bytes.
    auto rest = [&](CRijndael& c) {
        Bytes out(32);
        EXPECT_TRUE(c.Encrypt(plain.data() + 32, out.data(), 32, CRijndael::CBC));
        return out;
    };
    const Bytes expectedRest(expected.begin() + 32, expected.end());

    // Held by pointer so that it can be destroyed before its copies are used. A copy that still
    // pointed into the original's state would then work on freed memory.
    auto original = std::make_unique<CRijndael>();
    ASSERT_TRUE(original->MakeKey(chars(key), chars(iv), 16, 16));
    Bytes first(32);
    ASSERT_TRUE(original->Encrypt(plain.data(), first.data(), 32, CRijndael::CBC));
    ASSERT_EQ(first, Bytes(expected.begin(), expected.begin() + 32));

    CRijndael copied(*original);
    CRijndael assigned = keyed(sequence(32, 1), 32);  // a wide key, replaced by the assignment
    assigned = *original;
    // The move comes last because after it the original's state can no longer be relied on for
    // copying.
    CRijndael moved(std::move(*original));
    original.reset();
    // Each call advances the register of its own object. If the three shared one, the second and
    // third results would differ from the first.
    EXPECT_EQ(rest(copied), expectedRest);
    EXPECT_EQ(rest(assigned), expectedRest);
    EXPECT_EQ(rest(moved), expectedRest);

    CRijndael movedTo;
    // By now this register has moved past 64 bytes, while the object keyed below is still at its
    // start. The two single-block results are equal only because that call does not use the
    // register.
    movedTo = std::move(copied);
    Bytes block(16);
    ASSERT_TRUE(movedTo.DefEncryptBlock(plain.data(), block.data()));
    CRijndael self = keyed(key, 16, iv);
    CRijndael& alias = self;
    // Assigning an object to itself must keep the key; an assignment that released its own state
    // before copying from the source would lose it.
    self = alias;
    Bytes again(16);
    ASSERT_TRUE(self.DefEncryptBlock(plain.data(), again.data()));
    EXPECT_EQ(block, again);
}

TEST(Rijndael, BadArgumentsAreRefusedWithoutWork) {
    const Bytes key = hex("000102030405060708090a0b0c0d0e0f");
    const Bytes chain(32, 0);
    const Bytes plain = hex("00112233445566778899aabbccddeeff");

    // An object without a key does nothing.
    {
        CRijndael fresh;
        Bytes out(16, 0xaa);
        const std::size_t before = logCount();
        EXPECT_FALSE(fresh.Encrypt(plain.data(), out.data(), 16, 0));
        EXPECT_FALSE(fresh.Decrypt(plain.data(), out.data(), 16, 0));
        EXPECT_FALSE(fresh.EncryptBlock(plain.data(), out.data()));
        EXPECT_FALSE(fresh.DefDecryptBlock(plain.data(), out.data()));
        EXPECT_EQ(out, Bytes(16, 0xaa));
        // Each refused call writes exactly one log line, so four calls add four.
        EXPECT_EQ(logCount(), before + 4);
    }

    CRijndael c = keyed(key, 16);
    const struct {
        int keyLength;
        int blockSize;
    } sizes[] = {{0, 16}, {15, 16}, {17, 16}, {64, 16}, {-16, 16},
                 {16, 0}, {16, 20}, {16, 33}, {16, -32}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.keyLength) + "/" + std::to_string(s.blockSize));
        // As long as the largest key length in the list, so the length of 64 is backed by real
        // bytes.
        const Bytes bigKey(64, 1);
        const std::size_t before = logCount();
        EXPECT_FALSE(c.MakeKey(chars(bigKey), chars(chain), s.keyLength, s.blockSize));
        EXPECT_EQ(logCount(), before + 1);
    }
    EXPECT_FALSE(c.MakeKey(nullptr, chars(chain), 16, 16));
    EXPECT_FALSE(c.MakeKey(chars(key), nullptr, 16, 16));
    // The key made before is still the one in use.
    Bytes out(16);
    // A failed MakeKey must not disturb the key already set. The result is still the first AES-128
    // vector, after the refused sizes and the two null pointers.
    ASSERT_TRUE(c.DefEncryptBlock(plain.data(), out.data()));
    EXPECT_EQ(out, hex("69c4e0d86a7b0430d8cdb78070b4c55a"));

    // Null buffers.
    EXPECT_FALSE(c.Encrypt(nullptr, out.data(), 16, 0));
    EXPECT_FALSE(c.Decrypt(plain.data(), nullptr, 16, 1));
    EXPECT_FALSE(c.DefEncryptBlock(nullptr, out.data()));
    EXPECT_FALSE(c.DecryptBlock(plain.data(), nullptr));
    // Less than one block is no work at all, not a fault.
    Bytes shortOut(15, 0xaa);
    EXPECT_TRUE(c.Encrypt(plain.data(), shortOut.data(), 15, 0));
    EXPECT_EQ(shortOut, Bytes(15, 0xaa));

    // The AES-only block routines refuse a key made for wide blocks.
    CRijndael wide = keyed(key, 24);
    Bytes block(24, 0);
    EXPECT_FALSE(wide.DefEncryptBlock(block.data(), block.data()));
    EXPECT_TRUE(wide.EncryptBlock(block.data(), block.data()));
    EXPECT_EQ(wide.GetEncryptionRoundKeyWord(13, 0), 0u);  // out of range
    EXPECT_EQ(wide.GetEncryptionRoundKeyWord(0, 6), 0u);
}

// ---- CVornXMLEncryptHelper ------------------------------------------------------------------

TEST(LevelCipher, EncodeAesThenDecodeBufferGivesTheTextZeroPadded) {
    TempDir dir;
    const struct {
        std::size_t plain;
        std::size_t enciphered;
    } lengths[] = {{0, 0}, {1, 16}, {15, 16}, {16, 16}, {17, 32}, {32, 32}, {33, 48}, {1000, 1008}};
    // The enciphered size is the plain size rounded up to a multiple of 16. A text that already
    // fits gets no extra block (16 stays 16), and an empty file stays empty.
    for (const auto& l : lengths) {
        SCOPED_TRACE(l.plain);
        const fs::path file = dir / "level.txt";
        const Bytes text = levelText(l.plain);
        writeBytes(file, text);
        ASSERT_TRUE(CVornXMLEncryptHelper::_instance.encodeAES(file.string()));
        const Bytes content = readBytes(file);
        ASSERT_EQ(content.size(), l.enciphered);
        // Below 16 bytes there is no full block of text to compare with, so the check that the
        // bytes changed is left out.
        if (l.plain >= 16) {
            EXPECT_NE(Bytes(content.begin(), content.begin() + 16),
                      Bytes(text.begin(), text.begin() + 16));
        }

#ifdef VELMORA_LEVEL_KEY
        // AES-128 ECB under the build's key text, with nothing added.
        Bytes padded = text;
        padded.resize(l.enciphered, 0);
        const std::string keyText = VELMORA_LEVEL_KEY;
        ASSERT_EQ(keyText.size(), 16u);
        CRijndael reference = keyed(textBytes(keyText), 16);
        Bytes expected(padded.size());
        ASSERT_TRUE(reference.Encrypt(padded.data(), expected.data(), padded.size(), 0));
        EXPECT_EQ(content, expected);
#endif

        const Bytes decoded = decodeLikeTheReader(content);
        ASSERT_EQ(decoded.size(), l.enciphered + 1);
        Bytes expectedText = text;
        // The padding is not removed, since the file does not record the text's length. For 17
        // bytes of text the reader gets 32 deciphered bytes and a terminator: 17 of text, then 16
        // zeros.
        expectedText.resize(l.enciphered + 1, 0);
        EXPECT_EQ(decoded, expectedText);
        EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(decoded.data())), l.plain);
        EXPECT_EQ(entriesIn(dir.path()), 1u) << "no temporary file is left behind";
    }
}

TEST(LevelCipher, DecodeBufferOfAnUnevenLengthZeroesTheTail) {
    TempDir dir;
    const fs::path file = dir / "one_block.txt";
    const Bytes text = textBytes("Area\t0\r\nArea_Mas");
    ASSERT_EQ(text.size(), 16u);
    writeBytes(file, text);
    ASSERT_TRUE(CVornXMLEncryptHelper::_instance.encode(file.string()));
    Bytes content = readBytes(file);
    ASSERT_EQ(content.size(), 16u);
    // Makes the length 20, one block and 4 bytes that cannot be deciphered. The result is 21 bytes
    // long: 16 of text, 4 zeroed tail bytes and the terminator.
    content.insert(content.end(), {0x41, 0x42, 0x43, 0x44});

    const Bytes decoded = decodeLikeTheReader(content);
    ASSERT_EQ(decoded.size(), 21u);
    EXPECT_EQ(Bytes(decoded.begin(), decoded.begin() + 16), text);
    EXPECT_EQ(Bytes(decoded.begin() + 16, decoded.end()), Bytes(5, 0));
}

TEST(LevelCipher, DecodeBufferEdgeInputs) {
    auto& helper = CVornXMLEncryptHelper::_instance;

    // Length 0, with an array or with none: a one-byte array holding 0.
    for (bool withArray : {true, false}) {
        SCOPED_TRACE(withArray);
        // The 'x' makes the check for 0 meaningful. In the null case the helper has to allocate
        // the array itself, and the caller owns it and frees it with delete[].
        unsigned char* buffer = withArray ? new unsigned char[1]{'x'} : nullptr;
        EXPECT_TRUE(helper.decodeBuffer(buffer, 0));
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer[0], 0);
        delete[] buffer;
    }

    // A negative length, or no array for a positive length: logged, the buffer stays as it is.
    unsigned char* kept = new unsigned char[4]{1, 2, 3, 4};
    // Remembers the address, because a refused call must neither replace the array nor write to
    // it.
    unsigned char* const original = kept;
    std::size_t before = logCount();
    EXPECT_FALSE(helper.decodeBuffer(kept, -1));
    EXPECT_FALSE(helper.decodeXOR(kept, -5));
    EXPECT_EQ(kept, original);
    EXPECT_EQ(kept[3], 4);
    EXPECT_EQ(logCount(), before + 2);
    delete[] kept;

    unsigned char* none = nullptr;
    before = logCount();
    EXPECT_FALSE(helper.decodeAES(none, 32));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(logCount(), before + 1);
}

TEST(LevelCipher, XorModeReversesAndMasksByPosition) {
    auto& helper = CVornXMLEncryptHelper::_instance;
    // More than twice the mask's ten positions, so the repeat can be seen.
    const std::size_t n = 23;
    const Bytes base = sequence(n, 0x20);
    auto decodeXor = [&](const Bytes& in) {
        // The array has no room for a terminator, yet one byte more is read back. The call
        // therefore has to hand over a larger array in its place, which the delete[] below then
        // frees.
        unsigned char* buffer = new unsigned char[in.size()];
        std::memcpy(buffer, in.data(), in.size());
        EXPECT_TRUE(helper.decodeXOR(buffer, static_cast<int>(in.size())));
        Bytes out(buffer, buffer + in.size() + 1);
        delete[] buffer;
        return out;
    };
    const Bytes plain = decodeXor(base);
    EXPECT_EQ(plain.back(), 0) << "zero-terminated";
    // Flipping input byte i changes output byte n - 1 - i only, by the same bits.
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        Bytes changed = base;
        // Flips the highest and the lowest bit of one input byte. For i = 0 only output byte 22
        // may change, which shows both the reversal and that no byte influences another.
        changed[i] ^= 0x81;
        const Bytes out = decodeXor(changed);
        for (std::size_t j = 0; j < n; ++j)
            EXPECT_EQ(out[j] ^ plain[j], j == n - 1 - i ? 0x81 : 0x00);
    }
    // The mask depends on the position (a ten-byte table, not one constant).
    const Bytes zeros = decodeXor(Bytes(n, 0));
    EXPECT_NE(zeros[n - 1], zeros[n - 2]);
    EXPECT_EQ(zeros[n - 1], zeros[n - 11]);

    // encodeXOR on a file undoes decodeXOR, and the other way round.
    TempDir dir;
    const fs::path file = dir / "xor.txt";
    const Bytes text = levelText(37);
    writeBytes(file, text);
    ASSERT_TRUE(helper.encodeXOR(file.string()));
    const Bytes enciphered = readBytes(file);
    // This mode works byte by byte, so 37 bytes stay 37; there is no padding as with the block
    // cipher.
    ASSERT_EQ(enciphered.size(), text.size());
    EXPECT_NE(enciphered, text);
    Bytes expected = text;
    expected.push_back(0);
    EXPECT_EQ(decodeXor(enciphered), expected);
}

TEST(LevelCipher, DecodeFileUndoesEncode) {
    TempDir dir;
    const fs::path file = dir / "007_mid.txt";
    const Bytes text = levelText(45);
    writeBytes(file, text);
    ASSERT_TRUE(CVornXMLEncryptHelper::_instance.encode(file.string()));
    ASSERT_TRUE(CVornXMLEncryptHelper::_instance.decodeFile(file.string()));
    Bytes expected = text;
    // 45 bytes were padded to 48 for enciphering, and decodeFile writes all 48 back, so three
    // zeros remain at the end.
    expected.resize(48, 0);
    EXPECT_EQ(readBytes(file), expected);

    // A tail shorter than a block is kept as it was.
    const Bytes odd = levelText(21);
    writeBytes(file, odd);
    ASSERT_TRUE(CVornXMLEncryptHelper::_instance.decodeFile(file.string()));
    const Bytes after = readBytes(file);
    ASSERT_EQ(after.size(), 21u);
    // Of the 21 bytes only the last 5 are compared, as the first 16 were never enciphered and turn
    // into other bytes. The file operation keeps the tail, where decodeBuffer sets it to zero.
    EXPECT_EQ(Bytes(after.begin() + 16, after.end()), Bytes(odd.begin() + 16, odd.end()));
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(LevelCipher, FileOperationsReportFailureAndNeverLeaveAPartialFile) {
    auto& helper = CVornXMLEncryptHelper::_instance;
    TempDir dir;
    const fs::path missing = dir / "missing.txt";
    // All four operations share one signature and can be called through the same member pointer.
    // Each failure, be it a missing file or a directory, adds one log line, hence two per
    // operation.
    for (auto op : {&CVornXMLEncryptHelper::encode, &CVornXMLEncryptHelper::encodeAES,
                    &CVornXMLEncryptHelper::encodeXOR, &CVornXMLEncryptHelper::decodeFile}) {
        const std::size_t before = logCount();
        EXPECT_FALSE((helper.*op)(missing.string()));
        EXPECT_FALSE((helper.*op)(dir.path().string()));  // a directory
        EXPECT_EQ(logCount(), before + 2);
    }
    EXPECT_EQ(entriesIn(dir.path()), 0u);

    // A write that stops short (file size limit): the level file keeps its old bytes.
    const fs::path file = dir / "001_top.txt";
    const Bytes text = levelText(9000);
    writeBytes(file, text);
    struct sigaction ignore {
    }, previous{};
    // By default SIGXFSZ ends the process when a write crosses the size limit. Ignored, it lets
    // the write fail with an error that the helper can report.
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. It can be raised again up to the hard limit without
    // privileges, which the restore below depends on. The 9000-byte text is well above 4096, so
    // neither mode can write it in full.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The results are kept and checked only after the limit and the signal handler are restored.
    // The limit holds for the whole process, so it would also affect anything the test framework
    // writes to a file.
    const bool encoded = helper.encodeAES(file.string());
    const bool xored = helper.encodeXOR(file.string());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_FALSE(encoded);
    EXPECT_FALSE(xored);
    EXPECT_EQ(readBytes(file), text);
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "the temporary file is removed";

    // The file keeps its permissions across a rewrite.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The new content goes through a temporary file, which would otherwise bring its own
    // permissions along; the mode set above (0640) has to be carried over.
    ASSERT_TRUE(helper.encodeAES(file.string()));
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// ---- the enciphering tool -------------------------------------------------------------------

#ifdef VELMORA_ASSETS_DIR
TEST(LevelCipher, ToolEnciphersWhatTheGameDeciphers) {
    const fs::path tool = fs::path(VELMORA_ASSETS_DIR).parent_path() / "velmora_encipher";
    // A build without the tool skips this test instead of failing it.
    if (!fs::exists(tool)) GTEST_SKIP() << "velmora_encipher is not built at " << tool;
    TempDir dir;
    auto run = [&](const std::string& args) {
        const std::string command =
            "'" + tool.string() + "' " + args + " 2>'" + (dir / "err.log").string() + "'";
        const int status = std::system(command.c_str());
        // Gives the tool's exit code, or -1 if it did not exit normally, so a crash cannot pass
        // for one of the expected codes.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    auto quote = [](const fs::path& p) { return "'" + p.string() + "'"; };

    fs::create_directories(dir / "src");
    const Bytes mid = levelText(77);
    const Bytes top = levelText(32);
    writeBytes(dir / "src/001_mid.txt", mid);
    writeBytes(dir / "src/001_top.txt", top);
    // Must not be picked up by the directory run below, which is why two entries are expected
    // there and not three.
    writeBytes(dir / "src/notes.md", textBytes("not a level"));

    // One file, into a directory that does not exist yet.
    ASSERT_EQ(run(quote(dir / "src/001_mid.txt") + " " + quote(dir / "out/a/001_mid.txt")), 0);
    Bytes expected = mid;
    // 77 bytes are padded to 80, and the reader's terminator makes 81.
    expected.resize(81, 0);
    EXPECT_EQ(decodeLikeTheReader(readBytes(dir / "out/a/001_mid.txt")), expected);
    EXPECT_EQ(readBytes(dir / "src/001_mid.txt"), mid) << "the input is left alone";

    // A directory of *.txt files.
    ASSERT_EQ(run("--dir " + quote(dir / "src") + " " + quote(dir / "maps")), 0);
    EXPECT_EQ(entriesIn(dir / "maps"), 2u);
    EXPECT_EQ(decodeLikeTheReader(readBytes(dir / "maps/001_mid.txt")), expected);
    Bytes expectedTop = top;
    // 32 bytes are already two whole blocks, so only the terminator is added.
    expectedTop.push_back(0);
    EXPECT_EQ(decodeLikeTheReader(readBytes(dir / "maps/001_top.txt")), expectedTop);

    // Failures: exit code and one line.
    EXPECT_EQ(run(quote(dir / "src/none.txt") + " " + quote(dir / "x.txt")), 1);
    // Read before the next run, which would replace the file's content.
    std::ifstream err(dir / "err.log");
    const std::string message((std::istreambuf_iterator<char>(err)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_FALSE(fs::exists(dir / "x.txt"));
    EXPECT_EQ(run("--dir " + quote(dir / "nowhere") + " " + quote(dir / "maps2")), 1);
    // A wrong number of arguments gives 2, apart from the 1 for an input that cannot be read.
    EXPECT_EQ(run(quote(dir / "only-one")), 2);
}
#endif
