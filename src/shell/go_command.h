// The "go" command: its parameters, the search mode and the time budget.
#pragma once

#include "shell/tokenize.h"

// Parses "go ..." and runs the search of the current position.
void SearchCommand(const TokenList& tokens);
