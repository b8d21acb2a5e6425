// Runs kvsolve in-process, writing its check file to a private folder; reads
// comma-separated text back through Python's csv module.
#pragma once

#include "kvsolve_run.h"
#include "model.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

class KvSolveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / "kvsolve_tests";
        std::filesystem::create_directories(dir_);
    }
    static RunResult Run(const std::vector<std::string>& args) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = kvsolve::Run(args, out, err);
        return {status, out.str(), err.str()};
    }
    std::filesystem::path dir_;
};

using Table = std::vector<std::vector<std::string>>;

// The rows Python's csv module reads from text, with the separator given.
inline Table ReadWithPython(const std::string& text, char sep, const std::filesystem::path& dir) {
    // CTest runs the cases in parallel processes that share the folder.
    const auto file = dir / ("read-back-" + std::to_string(getpid()) + ".csv");
    {
        std::ofstream f(file, std::ios::binary);
        f << text;
    }
    const std::string command = std::string("'") + WINVELMAR_PYTHON + "' '" + WINVELMAR_CSVCELLS +
                                "' '" + sep + "' '" + file.string() + "'";
    std::string json;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) {
            json.append(buf, n);
        }
        EXPECT_EQ(pclose(p), 0) << command;
    }
    std::filesystem::remove(file);
    const auto tables = nlohmann::json::parse(json, nullptr, false);
    if (!tables.is_array() || tables.size() != 1) {
        ADD_FAILURE() << "python read nothing: " << json;
        return {};
    }
    return tables[0].get<Table>();
}
