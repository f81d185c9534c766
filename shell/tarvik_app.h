// The application object: start-up, the modal run of the main window, end.
#pragma once

#include <windows.h>

#include "framework.h"

namespace tarvik::shell {

class CtarvikApp : public framework::Application {
public:
    bool InitInstance() override;
    bool OnCommand(WORD id) override;

private:
    void RunMainWindow();
    bool OnHelp();
};

}  // namespace tarvik::shell
