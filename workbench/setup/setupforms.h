#pragma once
// The windows of the mixture and model set-up, registered by form name.
namespace platform {
class FormRegistry;
}

namespace wb {
class mdiOstrel;
void RegisterSetupForms(platform::FormRegistry& forms, mdiOstrel& main);
}  // namespace wb
