// For the tests that run under another locale: restores the C++ global locale and the C locale,
// whatever a test does with them.
#pragma once

#include <clocale>
#include <locale>
#include <string>

namespace sonicle2::testing {

class LocaleGuard {
  public:
    LocaleGuard() : cpp_(std::locale()), c_(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleGuard() {
        std::locale::global(cpp_);
        std::setlocale(LC_ALL, c_.c_str());
    }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

  private:
    std::locale cpp_;
    std::string c_;
};

}  // namespace sonicle2::testing
