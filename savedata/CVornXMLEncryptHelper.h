#pragma once
// The level-file cipher. Level files under "maps/" are shipped as their text padded with zero
// bytes to a multiple of 16 and enciphered 16 bytes at a time with AES-128 (ECB) under the key
// text of the build; there is no header. The level reader deciphers every file through
// `_instance.decodeBuffer`.
//
// A second mode, a byte-wise XOR with a table of this file, exists for the file operations; the
// mode byte is 0 (AES) from construction on.
//
// The file operations (`decodeFile`, `encode`, `encodeAES`, `encodeXOR`) take host paths and
// are meant for tools; the game never calls them. They rewrite a file through a temporary file
// and a rename, so a failure leaves the old file as it was.
#include <string>

#include "savedata/CRijndael.h"

class CVornXMLEncryptHelper {
public:
    // Mode 0 (AES), the cipher keyed with the build's key text. Does not log (it runs during
    // static initialisation).
    CVornXMLEncryptHelper();

    // The one cipher object of the run, keyed when the library loads.
    static CVornXMLEncryptHelper _instance;

    // Replaces `buffer` (an array from new[], or null when length is 0) by a new array of
    // length + 1 bytes holding the deciphered bytes, the rest zero: a zero-terminated text.
    // AES deciphers whole 16-byte blocks only; the bytes of a shorter tail come out as 0.
    // A negative length, or a null buffer with a positive length, logs and leaves `buffer`
    // untouched (false). A null buffer with length 0 becomes a one-byte array holding 0.
    bool decodeBuffer(unsigned char*& buffer, int length);
    // The same in one mode, whatever the mode byte says.
    bool decodeAES(unsigned char*& buffer, int length);
    bool decodeXOR(unsigned char*& buffer, int length);

    // Deciphers the file's n bytes in the current mode (AES: whole blocks; a shorter tail is kept
    // as read) and writes the n bytes back.
    bool decodeFile(const std::string& path);
    // encodeAES in mode 0, encodeXOR otherwise.
    bool encode(const std::string& path);
    // Pads the file's bytes with zero bytes to the next multiple of 16 (none when it already is
    // one), enciphers them with AES-128 ECB and writes them back (the file grows to that length).
    bool encodeAES(const std::string& path);
    // Output byte i = input byte n - 1 - i XOR table byte (i mod 10); written back.
    bool encodeXOR(const std::string& path);

private:
    enum class Mode { AES, XOR };
    bool decodeWith(Mode mode, unsigned char*& buffer, int length, const char* operation);

    unsigned char m_cMode;
    CRijndael m_cipher;
};
