#pragma once
// The open settlement dialog as the kernel sees it: while one is registered,
// statements and failures that arrive after the initial load go to it.

class StatementReceiver {
  public:
    virtual ~StatementReceiver() = default;
    // Shows the statement file (GBK text); the kernel deletes the file after
    // the call. Enables the query button again.
    virtual void ShowStatementFile(const char* path) = 0;
    // Shows a failure message (GBK) in the text area and enables the query
    // button again.
    virtual void ShowStatementFailure(const char* message) = 0;
};
