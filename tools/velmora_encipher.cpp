// velmora_encipher: turns readable plain level files into the enciphered level files the game
// reads from "maps/", with the game's own level cipher (the same key text as the game).
//
//   velmora_encipher <input plain file> <output file>
//   velmora_encipher --dir <input dir> <output dir>     (every *.txt file of the input dir)
//
// Bytes are taken exactly as they are (CR LF line ends stay). Parent directories of the output
// are created. An output file is written under a temporary name and renamed into place, so a
// failed run never leaves a half-written level file. Exit 0 on success; on failure one line on
// stderr and exit 1 (2 for a wrong command line).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/log.h"
#include "savedata/CVornXMLEncryptHelper.h"

namespace fs = std::filesystem;

namespace {

// The last line the library logged: the reason of a failure.
std::string g_lastLog;

bool fail(std::string& error, const std::string& text) {
    error = text;
    return false;
}

bool encipherFile(const fs::path& input, const fs::path& output, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(input, ec))
        return fail(error, input.string() + ": not a readable regular file");
    std::ifstream in(input, std::ios::binary);
    if (!in) return fail(error, input.string() + ": cannot open");
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail(error, input.string() + ": read failed");
    in.close();

    const fs::path parent = output.parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec)
            return fail(error,
                        parent.string() + ": cannot create the directory (" + ec.message() + ")");
    }

    // Stage the plain bytes next to the output, encipher the staged copy in place with the
    // game's cipher, then move it into place.
    fs::path staged = output;
    staged += ".plain.tmp";
    {
        std::ofstream out(staged, std::ios::binary | std::ios::trunc);
        if (!out) return fail(error, staged.string() + ": cannot create");
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(staged, ec);
            return fail(error, staged.string() + ": write failed");
        }
    }
    g_lastLog.clear();
    if (!CVornXMLEncryptHelper::_instance.encode(staged.string())) {
        fs::remove(staged, ec);
        return fail(error,
                    input.string() + ": " + (g_lastLog.empty() ? "enciphering failed" : g_lastLog));
    }
    fs::rename(staged, output, ec);
    if (ec) {
        const std::string why = ec.message();
        fs::remove(staged, ec);
        return fail(error, output.string() + ": cannot move into place (" + why + ")");
    }
    return true;
}

bool encipherDir(const fs::path& inDir, const fs::path& outDir, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(inDir, ec)) return fail(error, inDir.string() + ": not a directory");
    std::vector<fs::path> inputs;
    for (fs::directory_iterator it(inDir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        std::error_code typeEc;
        if (p.extension() == ".txt" && it->is_regular_file(typeEc)) inputs.push_back(p);
    }
    if (ec) return fail(error, inDir.string() + ": cannot list (" + ec.message() + ")");
    std::sort(inputs.begin(), inputs.end());
    fs::create_directories(outDir, ec);
    if (ec)
        return fail(error,
                    outDir.string() + ": cannot create the directory (" + ec.message() + ")");
    for (const fs::path& p : inputs) {
        if (!encipherFile(p, outDir / p.filename(), error)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    platform::logging::setSink([](const platform::LogLine& line) { g_lastLog = line.text; });

    std::string error;
    bool ok = false;
    if (argc == 4 && std::string(argv[1]) == "--dir") {
        ok = encipherDir(argv[2], argv[3], error);
    } else if (argc == 3 && argv[1][0] != '-') {
        ok = encipherFile(argv[1], argv[2], error);
    } else {
        std::fprintf(stderr,
                     "usage: velmora_encipher <input plain file> <output file> | --dir <input dir> "
                     "<output dir>\n");
        return 2;
    }
    if (!ok) {
        std::fprintf(stderr, "velmora_encipher: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
