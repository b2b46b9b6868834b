/*
 * Builds the list text of every register in catalog order, one string each.
 */
#include "store/register_catalog.h"

namespace ardvane {

std::vector<std::string> RegisterListTexts() {
  std::vector<std::string> texts;
  for (const RegisterInfo& info : kRegisterCatalog) texts.emplace_back(info.list_text);
  return texts;
}

}  // namespace ardvane
