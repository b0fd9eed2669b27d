// Chief header of the search: table, ordering, nodes, root, and the settings they read.
#pragma once

#include "search/aspiration.h"
#include "search/fifty_move_rule.h"
#include "search/history.h"
#include "search/info_output.h"
#include "search/move_picker.h"
#include "search/node_support.h"
#include "search/quiesce.h"
#include "search/root_search.h"
#include "search/score.h"
#include "search/search_nodes.h"
#include "search/search_params.h"
#include "search/search_tables.h"
#include "search/search_thread.h"
#include "search/static_exchange.h"
#include "search/thread_pool.h"
#include "search/transposition_table.h"
