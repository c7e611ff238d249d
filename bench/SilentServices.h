#pragma once

#include "platform/Shell.h"
#include "shell/ui/WindowPresenter.h"

#include <string>

namespace tiravel {

// The benchmarks time drawing and analysis: no window is shown modally and
// no document is opened.
class SilentPresenter final : public WindowPresenter {
public:
    void showModal(QDialog& /*window*/) override {}
};

class SilentShell final : public Shell {
public:
    bool openDocument(const std::string& /*pathOrUrl*/) override { return true; }
};

} // namespace tiravel
