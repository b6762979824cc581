#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/HostSurface.h"

namespace host {

// The system's modal dialog: a title (may be empty), a message and one to three buttons side by
// side; a press closes it and hands over the button's index, 0 the first.
class DialogSurface : public HostSurface {
public:
    DialogSurface(const std::string& title, const std::string& message,
                  const std::vector<std::string>& buttons, std::function<void(int button)> answered);

    const std::string& getMessage() const { return message; }
    // What a press of the button does, for a host that answers without a touch.
    void press(int button);

private:
    std::string message;
    std::function<void(int)> answered;
};

}  // namespace host
