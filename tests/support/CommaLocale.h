#pragma once

// A desktop whose numbers use a decimal comma, set up as QApplication does at start (the C
// library's locale taken from the environment), and the C locale back afterwards.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace qz5::testsupport {

class CommaLocale {
public:
    CommaLocale() : before_(std::setlocale(LC_ALL, nullptr))
    {
        if (const char* set = std::getenv("LC_ALL"))
            environmentBefore_ = set;
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "es_ES.UTF-8"}) {
            setenv("LC_ALL", name, 1);
            if (std::setlocale(LC_ALL, "") && std::string(std::localeconv()->decimal_point) == ",")
                return;
        }
        ADD_FAILURE() << "no locale with a decimal comma; scripts/install-deps.sh generates de_DE.UTF-8";
    }

    ~CommaLocale()
    {
        if (environmentBefore_.empty())
            unsetenv("LC_ALL");
        else
            setenv("LC_ALL", environmentBefore_.c_str(), 1);
        std::setlocale(LC_ALL, before_.c_str());
    }

    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

private:
    std::string before_;
    std::string environmentBefore_;
};

}  // namespace qz5::testsupport
