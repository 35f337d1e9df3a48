#pragma once
// The menu tests' PC and screen (places/menus_fixture.h) with the whole
// program state: the place menus get its places, the shell the rest.
#include <cstring>

#include "places/menus_fixture.h"
#include "shell/app_state.h"

// Holds the state, so that it is made before the menus' fixture that uses it.
struct AppStateHolder {
    AppState app = initial_app_state(1994);
};

class ShellMenusTest : protected AppStateHolder, public MenusTest {
protected:
    ShellMenusTest() : MenusTest(app.places) {}
    void SetUp() override {
        app.date = {1994, 5, 15};
        app.printer_index = 46;
        std::strcpy(app.port_name, "LPT1");
        MenusTest::SetUp();
    }
};
