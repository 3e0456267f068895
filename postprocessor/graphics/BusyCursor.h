#pragma once
// The wait cursor, counted: every BeginBusyCursor is ended by one EndBusyCursor.
void BeginBusyCursor();
void EndBusyCursor();
