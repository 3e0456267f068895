#pragma once
// The assembly and global-system teaching dialogs' entry for the program: registers their creators with the
// document's factories at start-up, so that no shell file includes a teaching header.
namespace teaching {

// Registers the creators of the assembly and global-system teaching dialogs and the pictures they use; safe
// to call any number of times.
void RegisterGlobalDialogs();

}  // namespace teaching
