#pragma once
// The resolution mode of the running session (Resolucio: 0 example, 1 exercise) as the application
// holds it now: what the student chose in the welcome dialog or in "Nueva sesión" a moment ago, saved
// or not. The frame, the views, the document's rules and every teaching dialog read the mode here, so
// one choice reaches them all at once; the settings store only receives it when the settings are
// saved. Without a running application (a dialog tested alone) the stored value stands in, read as
// the settings read it (exercise only when it is 1).
int SessionResolucio();
// True in the guided example mode.
inline bool SessionExampleMode() { return SessionResolucio() == 0; }
