# tests: later
