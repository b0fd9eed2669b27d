// The search settings in force.
#include "search/search_params.h"

int quietSearch = 0;
SearchParams searchParams;
