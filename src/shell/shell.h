// Chief header of the engine shell: command line, command loop, game line and options.
#pragma once

#include "shell/command_line.h"
#include "shell/game.h"
#include "shell/opening_book.h"
#include "shell/options.h"
#include "shell/rebuild_tables.h"
#include "shell/search_control.h"
#include "shell/set_option.h"
#include "shell/uci.h"
