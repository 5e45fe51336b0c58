// Simulator core.
