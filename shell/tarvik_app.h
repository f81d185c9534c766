// The application object: start-up, the modal run of the main window, end.
#pragma once

#include "framework.h"

namespace tarvik::shell {

class CtarvikApp : public framework::Application {
public:
    bool InitInstance() override;
};

}  // namespace tarvik::shell
