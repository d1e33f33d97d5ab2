#pragma once
// Test helpers: a temporary folder and the task writer of fit_task.h.
#include <gtest/gtest.h>

#include "common/testsupport/tempfolder.h"
#include "fit_task.h"

namespace fittest {

using testsupport::TempFolder;

}  // namespace fittest
