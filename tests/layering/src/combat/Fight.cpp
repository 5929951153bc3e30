#include "platform/sqlite/Store.h"
#include <sqlite3.h>
