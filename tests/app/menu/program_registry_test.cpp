// The items of the main menu that the program as built so far cannot run yet:
// computed against the registry of every function the program registers. The
// list shrinks as the entry functions of later parts join the program.
#include <algorithm>
#include <iostream>

#include "app/app_object.h"
#include "app/app_registry.h"
#include "app/program.h"
#include "tests/app/menu/menu_fixture.h"

namespace kob::menu::testing {
namespace {

TEST(ProgramRegistryTest, UnavailableItemsAreThoseWithoutTheirFunction) {
  for (bool warehouse : {true, false}) {
    Runtime rt;
    MenuCompany company(rt);
    app::Program::registerAll(rt);
    registerMenuFunctions(rt);
    rt.service<Variables>().setPublic("CODAZ", Value::text("001"));
    rt.service<Variables>().setPublic("MAGA", Value::logical(warehouse));
    rt.service<app::AppRegistry>().registerApp(makeRef<app::VrlApp>());  // as the program starts
    company.logInSupervisor();  // every right: the full tree
    MainMenu& menu = rt.service<MainMenu>();
    menu.create();
    size_t missing = 0;
    for (const EntryLink& l : menu.links()) {
      const bool registered = rt.functions().contains(l.function);
      EXPECT_EQ(l.item().disabled, !registered) << l.path;
      missing += registered ? 0 : 1;
    }
    const auto unavailable = menu.unavailable();
    EXPECT_EQ(unavailable.size(), missing);
    std::cout << (warehouse ? "With" : "Without") << " warehouse: " << unavailable.size() << " of "
              << menu.links().size() << " items wait for their entry function\n";
    if (warehouse)
      for (const EntryLink& l : unavailable) std::cout << "  " << l.function << "  (" << l.path << ")\n";
  }
}

}  // namespace
}  // namespace kob::menu::testing
