#include "charts/model/CZQNullObject.h"
