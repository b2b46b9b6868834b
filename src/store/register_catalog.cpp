#include "store/register_catalog.h"

namespace ardvane {

std::optional<RegisterId> FindRegister(std::string_view text) {
  for (int i = 0; i < kRegisterCount; ++i) {
    if (text == kRegisterCatalog[i].id) return RegisterId(i);
  }
  return std::nullopt;
}

std::vector<std::string> RegisterListTexts() {
  std::vector<std::string> texts;
  for (const RegisterInfo& info : kRegisterCatalog) texts.emplace_back(info.list_text);
  return texts;
}

}  // namespace ardvane
