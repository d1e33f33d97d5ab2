#include "workbench/links/links.h"

namespace wb {

WindowLinks& Links() {
    static WindowLinks links;
    return links;
}

}  // namespace wb
