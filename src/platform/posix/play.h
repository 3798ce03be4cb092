// flipline in a terminal: PlayInTerminal, declared with the terminal's
// device.
#pragma once
#include "platform/posix/terminal_device.h"
