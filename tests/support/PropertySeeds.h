// The seeds and step counts of the generated-sequence tests: a few fixed seeds in every run, more
// by hand through the environment, e.g. ZARV_PROPERTY_SEEDS="3,7,100-120".
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

// "3,7,100-120" → the seeds; empty or malformed parts are skipped.
inline std::vector<uint32_t> Test_ParseSeeds(const char* text) {
    std::vector<uint32_t> seeds;
    std::string s = text ? text : "";
    size_t pos = 0;
    while (pos < s.size()) {
        size_t comma = s.find(',', pos);
        if (comma == std::string::npos) comma = s.size();
        const std::string part = s.substr(pos, comma - pos);
        pos = comma + 1;
        char* end = nullptr;
        const unsigned long first = std::strtoul(part.c_str(), &end, 10);
        if (end == part.c_str()) continue;
        unsigned long last = first;
        if (*end == '-') last = std::strtoul(end + 1, nullptr, 10);
        for (unsigned long seed = first; seed <= last && seeds.size() < 100000; ++seed)
            seeds.push_back(uint32_t(seed));
    }
    return seeds;
}

// The seeds the variable names, else the fixed ones.
inline std::vector<uint32_t> Test_PropertySeeds(const char* variable, std::vector<uint32_t> fixed) {
    std::vector<uint32_t> seeds = Test_ParseSeeds(std::getenv(variable));
    return seeds.empty() ? fixed : seeds;
}

// A positive count the variable gives, else the fallback.
inline int Test_PropertyCount(const char* variable, int fallback) {
    const char* text = std::getenv(variable);
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : fallback;
}
