#pragma once

#include <string>

#include "host/HostSurface.h"

namespace host {

// A delivered notification as the system shows it for a moment at the top of the screen: the
// app's name and the text. Touches pass through.
class ToastSurface : public HostSurface {
public:
    ToastSurface(const std::string& appName, const std::string& text);
};

}  // namespace host
