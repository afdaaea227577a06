#pragma once

class ofAppBaseWindow;

namespace kit {

struct WindowState {
    ofAppBaseWindow* window = nullptr;
    int width = 0;
    int height = 0;
};

WindowState& windowState();

} // namespace kit
