#pragma once
// A booted platform over a temporary asset root, with a running scene, for the sprite, text,
// progress and clipping tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets.h"
#include "platform/boot.h"
#include "platform/files.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/runtime.h"

namespace gfxtest {

using namespace platform;

class GraphicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/velmora-gfx-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        BootOptions options;
        options.assetRoot = root;
        ASSERT_TRUE(bootPlatform(options));
        scene = SceneRoot::create();
        Runtime::instance().runScene(scene);
        step();  // the scene enters at the start of the first frame
        logging::clearJournal();
    }

    void TearDown() override {
        scene = nullptr;
        shutdownPlatform();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Writes a file under the asset root (parent directories made).
    void writeAsset(const std::string& name, const std::string& bytes) {
        const std::filesystem::path p = std::filesystem::path(root) / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out << bytes;
    }

    static void step(int frames = 1) { Runtime::instance().stepFrames(frames); }

    static bool logged(const std::string& part) {
        for (const auto& l : logging::journal()) {
            if (l.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::string root;
    SceneRoot* scene = nullptr;
};

}  // namespace gfxtest
