// "setoption": parsing the name and value, and what each option's change triggers.
#pragma once

#include <string_view>

#include "shell/tokenize.h"

// Executes "setoption name <name> [value <value>]".
void SetOptionCommand(const TokenList& tokens);

// Gives the transposition table `megabytes` (clamped to 0..4096). When the memory cannot be
// had it says so on standard error and tries half the size, down to 1 MB, then none.
// Returns the size obtained in megabytes, 0 for no table.
int AllocateHashTable(int megabytes);
