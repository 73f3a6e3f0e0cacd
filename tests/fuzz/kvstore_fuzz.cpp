// Fuzz target of the key-value store's file loader (platform KeyValueStore::open): any bytes as
// the store file, then a flush and a reopen.
//
// Invariant checked: what a store loaded survives a round trip — flushed, reopened and flushed
// again, it gives the same entries (the same file, byte for byte) and the same count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/kvstore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::fuzz::beginInput();
    const std::string path = velmora::fuzz::tempPath("store.kv");
    if (path.empty() || !velmora::fuzz::writeFile(path, velmora::fuzz::textOf(data, size))) return 0;

    platform::KeyValueStore first;
    first.open(path);
    if (!first.flush()) return 0;
    const std::string written = velmora::fuzz::readFile(path);

    platform::KeyValueStore second;
    if (!second.open(path)) std::abort();  // a file the store wrote must read back
    if (second.size() != first.size()) std::abort();
    if (!second.flush()) return 0;
    if (velmora::fuzz::readFile(path) != written) std::abort();
    return 0;
}
