#pragma once

#include <string>

namespace content {

// A banner over every scene for the rest of the run: progress cannot be saved, and why
// (the message names the data folder).
void ShowSaveNotice(const std::string& why);

}  // namespace content
