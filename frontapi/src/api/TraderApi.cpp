// The API object: creation, threads, connection state machine.
