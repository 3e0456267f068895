#pragma once
// The element teaching dialogs' entry for the program: registers their creators with the document's
// factories at start-up, so that no shell file includes a teaching header.
namespace teaching {

// Registers the creators of the element teaching dialogs and the pictures they use; safe to call
// any number of times.
void RegisterElementDialogs();

}  // namespace teaching
