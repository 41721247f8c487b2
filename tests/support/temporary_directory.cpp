// SPDX-License-Identifier: GPL-2.0-or-later
// Temporary directories and whole-file helpers for the tests.
#include "support/temporary_directory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

TemporaryDirectory::TemporaryDirectory()
{
    // A fresh name each try; create_directory fails on one that is taken.
    std::random_device seed;
    std::mt19937 numbers(seed());
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const auto candidate =
            std::filesystem::temp_directory_path() / ("tapix-test-" + std::to_string(numbers()));
        std::error_code failed;
        if (std::filesystem::create_directory(candidate, failed)) {
            // Forward slashes everywhere, so expected messages read alike on Windows.
            path_ = candidate.generic_string();
        }
    }
}

TemporaryDirectory::~TemporaryDirectory()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

CurrentDirectory::CurrentDirectory(const std::string& path)
{
    std::error_code ignored;
    previous_ = std::filesystem::current_path(ignored).string();
    std::filesystem::current_path(path, ignored);
}

CurrentDirectory::~CurrentDirectory()
{
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

std::string readWholeFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void writeWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}
