// Shared fixture: a fresh experiment whose check file is in a private folder.
#pragma once

#include "model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& ch : name) {
            if (ch == '/') {
                ch = '_';
            }
        }
        // A number of its own: two runs of the suite at once never share a check file.
        dir_ = std::filesystem::temp_directory_path() /
               ("kvmodel_" + std::to_string(std::random_device{}()) + "_" + name);
        std::filesystem::create_directories(dir_);
        E.SolveOptions.CheckFile = (dir_ / "TEM").string();
        std::filesystem::remove(E.SolveOptions.CheckFile);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string TemContents() const {
        std::ifstream in(E.SolveOptions.CheckFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Index of the exogenous-list place that holds variable v, 0 if none.
    int ExoPlace(kv::Variable v) {
        for (int j = 1; j <= kv::NumExo; ++j) {
            if (E.Closure.ExoList(j) == v) {
                return j;
            }
        }
        return 0;
    }
    // Exchanges two variables by name through the list items the Closure page uses.
    int Swap(const char* endoName, const char* exoName) {
        const kv::Variable out = kv::FindVariable(endoName);
        const kv::Variable in = kv::FindVariable(exoName);
        return kv::ExchangeVariables(E.Closure, E.Closure.EndoPos(out), ExoPlace(in));
    }
    double& Shock(const char* name) { return E.ShockVec(kv::FindVariable(name)); }

    kv::TExperiment E;
    std::filesystem::path dir_;
};
