#pragma once
// The windows of the calculation dialogs by form name.
namespace platform {
class FormRegistry;
}

namespace wb {

class mdiOstrel;

void RegisterCalcForms(platform::FormRegistry& forms, mdiOstrel& main);

}  // namespace wb
