// "setoption": reading the name and value of the line and handing them to the option table.
#pragma once

#include "shell/tokenize.h"

// Executes "setoption name <name> [value <value>]".
void SetOptionCommand(const TokenList& tokens);
