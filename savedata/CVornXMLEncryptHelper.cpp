#include "savedata/CVornXMLEncryptHelper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/log.h"

// The key text the shipped level files are enciphered under is a setting of the build (CMake
// cache variable VELMORA_LEVEL_KEY), given either as a compile definition or through the header
// the build generates from it; the level files and the game must be built with the same one.
#if !defined(VELMORA_LEVEL_KEY) && __has_include("velmora/level_key.h")
#include "velmora/level_key.h"
#endif
#ifndef VELMORA_LEVEL_KEY
#error "VELMORA_LEVEL_KEY is not defined: the build must define it as the 16-character key text the level files are enciphered under (CMake cache variable VELMORA_LEVEL_KEY)"
#endif

namespace {

constexpr char kLevelKey[] = VELMORA_LEVEL_KEY;
static_assert(sizeof(kLevelKey) == 17, "VELMORA_LEVEL_KEY must be a text of exactly 16 characters");

constexpr int kBlock = 16;

// The chain block given with the key. Only the chained modes of the cipher read it, and the level
// files are ECB, so it is simply 16 zero bytes.
constexpr char kChainBlock[kBlock] = {};

// The table of the XOR mode.
constexpr unsigned char Key[10] = {0x5a, 0xc3, 0x17, 0x8e, 0x2b, 0xf4, 0x69, 0xd0, 0x3c, 0xa5};
constexpr std::size_t kKeySize = sizeof Key;

// ---- host files ---------------------------------------------------------------------------

bool readHostFile(const std::string& path, std::vector<unsigned char>& bytes, const char* op) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        platform::log("CVornXMLEncryptHelper::%s: \"%s\": cannot open (%s)", op, path.c_str(),
                      std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        platform::log("CVornXMLEncryptHelper::%s: \"%s\": not a regular file", op, path.c_str());
        ::close(fd);
        return false;
    }
    unsigned char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            platform::log("CVornXMLEncryptHelper::%s: \"%s\": read failed (%s)", op, path.c_str(),
                          std::strerror(errno));
            ::close(fd);
            bytes.clear();
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return true;
}

// Replaces the file's content by `bytes`: a temporary file next to it is written in full, synced
// and renamed over it, so the file holds either its old or its new content, never a part. A
// symbolic link is followed (the file it names is replaced); the file keeps its permissions.
bool replaceHostFile(const std::string& path, const std::vector<unsigned char>& bytes,
                     const char* op) {
    std::string target = path;
    struct stat lst {};
    if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (real == nullptr) {
            platform::log("CVornXMLEncryptHelper::%s: \"%s\": cannot follow the link (%s)", op,
                          path.c_str(), std::strerror(errno));
            return false;
        }
        target = real;
        std::free(real);
    }
    mode_t mode = 0644;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;

    std::string pattern = target + ".tmp.XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        platform::log(
            "CVornXMLEncryptHelper::%s: \"%s\": cannot create a temporary file (%s); "
            "the file is unchanged",
            op, path.c_str(), std::strerror(errno));
        return false;
    }
    auto fail = [&](const char* what, int err) {
        platform::log("CVornXMLEncryptHelper::%s: \"%s\": %s (%s); the file is unchanged", op,
                      path.c_str(), what, std::strerror(err));
        ::unlink(temp.data());
        return false;
    };
    if (::fchmod(fd, mode) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("cannot set the permissions", err);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return fail("write failed", err);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("sync failed", err);
    }
    if (::close(fd) != 0) return fail("close failed", errno);
    if (::rename(temp.data(), target.c_str()) != 0) return fail("rename failed", errno);

    // Make the rename itself durable (best effort: the new content is already in place).
    const std::string::size_type slash = target.rfind('/');
    const std::string dir =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace

CVornXMLEncryptHelper CVornXMLEncryptHelper::_instance;

CVornXMLEncryptHelper::CVornXMLEncryptHelper() : m_cMode(0) {
    // Valid sizes and pointers: MakeKey cannot fail here, so nothing is logged.
    m_cipher.MakeKey(kLevelKey, kChainBlock, kBlock, kBlock);
}

// ---- buffers ------------------------------------------------------------------------------

bool CVornXMLEncryptHelper::decodeWith(Mode mode, unsigned char*& buffer, int length,
                                       const char* op) {
    if (length < 0) {
        platform::log("CVornXMLEncryptHelper::%s: negative length %d; the buffer is left as it is",
                      op, length);
        return false;
    }
    if (buffer == nullptr && length > 0) {
        platform::log("CVornXMLEncryptHelper::%s: no buffer for %d bytes; nothing deciphered", op,
                      length);
        return false;
    }
    if (buffer == nullptr) {
        platform::log("CVornXMLEncryptHelper::%s: no buffer; the result is an empty text", op);
    }
    const std::size_t n = static_cast<std::size_t>(length);
    unsigned char* out = new (std::nothrow) unsigned char[n + 1]();
    if (out == nullptr) {
        platform::log(
            "CVornXMLEncryptHelper::%s: cannot allocate %zu bytes; the buffer is left "
            "as it is",
            op, n + 1);
        return false;
    }
    if (n > 0) {
        if (mode == Mode::AES) {
            if (!m_cipher.Decrypt(buffer, out, n, CRijndael::ECB)) {
                delete[] out;
                return false;
            }
        } else {
            for (std::size_t i = 0; i < n; ++i)
                out[n - 1 - i] = static_cast<unsigned char>(buffer[i] ^ Key[i % kKeySize]);
        }
    }
    delete[] buffer;
    buffer = out;
    return true;
}

bool CVornXMLEncryptHelper::decodeBuffer(unsigned char*& buffer, int length) {
    return decodeWith(m_cMode == 0 ? Mode::AES : Mode::XOR, buffer, length, "decodeBuffer");
}

bool CVornXMLEncryptHelper::decodeAES(unsigned char*& buffer, int length) {
    return decodeWith(Mode::AES, buffer, length, "decodeAES");
}

bool CVornXMLEncryptHelper::decodeXOR(unsigned char*& buffer, int length) {
    return decodeWith(Mode::XOR, buffer, length, "decodeXOR");
}

// ---- files --------------------------------------------------------------------------------

bool CVornXMLEncryptHelper::decodeFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!readHostFile(path, bytes, "decodeFile")) return false;
    const std::size_t n = bytes.size();
    if (m_cMode == 0) {
        // Whole blocks in place; a shorter tail stays as it was read.
        if (n >= static_cast<std::size_t>(kBlock) &&
            !m_cipher.Decrypt(bytes.data(), bytes.data(), n, CRijndael::ECB))
            return false;
    } else {
        std::vector<unsigned char> out(n);
        for (std::size_t i = 0; i < n; ++i)
            out[n - 1 - i] = static_cast<unsigned char>(bytes[i] ^ Key[i % kKeySize]);
        bytes.swap(out);
    }
    return replaceHostFile(path, bytes, "decodeFile");
}

bool CVornXMLEncryptHelper::encode(const std::string& path) {
    return m_cMode == 0 ? encodeAES(path) : encodeXOR(path);
}

bool CVornXMLEncryptHelper::encodeAES(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!readHostFile(path, bytes, "encodeAES")) return false;
    const std::size_t block = static_cast<std::size_t>(kBlock);
    bytes.resize((bytes.size() + block - 1) / block * block, 0);
    if (!bytes.empty() &&
        !m_cipher.Encrypt(bytes.data(), bytes.data(), bytes.size(), CRijndael::ECB))
        return false;
    return replaceHostFile(path, bytes, "encodeAES");
}

bool CVornXMLEncryptHelper::encodeXOR(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!readHostFile(path, bytes, "encodeXOR")) return false;
    const std::size_t n = bytes.size();
    std::vector<unsigned char> out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(bytes[n - 1 - i] ^ Key[i % kKeySize]);
    return replaceHostFile(path, out, "encodeXOR");
}
