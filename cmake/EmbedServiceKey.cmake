# Turns the DER RSAPublicKey file INPUT into a C++ source OUTPUT that defines
# the greeting constant "   ZKTAD" followed by the 140-byte key.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
if(NOT size EQUAL 140)
  message(FATAL_ERROR "${INPUT}: a 1024-bit DER RSAPublicKey has 140 bytes, this file has ${size}")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}" "// Generated from the service public key file; do not edit.\n"
  "#include \"ServiceKey.h\"\n"
  "namespace frontwire {\n"
  "const unsigned char kServiceKeyBlock[8 + 140] = {\n"
  "    ' ', ' ', ' ', 'Z', 'K', 'T', 'A', 'D',\n    ${bytes}\n};\n"
  "}  // namespace frontwire\n")
