# Release builds get the hardening a Debian package build gets from
# dpkg-buildflags (with hardening=+all): fortified C library calls, the
# strong stack protector, format-string checks, read-only relocations bound
# at start (relro and BIND_NOW) and position-independent executables. A
# packager whose own flags already carry them may turn this off.
option(ETACS_HARDENING "Harden Release builds as dpkg-buildflags does" ON)

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

if(ETACS_HARDENING)
  # A compiler that fortifies by itself (some distributions' do, when
  # optimising), or flags that already ask for it, keep their own level:
  # defining it again would be a warning, and might lower it.
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "-O2")
  check_cxx_source_compiles("
    #include <cstdio>
    #ifndef _FORTIFY_SOURCE
    #error not fortified
    #endif
    int main() {}" ETACS_FORTIFIED_ALREADY)
  unset(CMAKE_REQUIRED_FLAGS)

  set(release "$<CONFIG:Release>")
  if(NOT ETACS_FORTIFIED_ALREADY)
    add_compile_definitions("$<${release}:_FORTIFY_SOURCE=2>")
  endif()
  add_compile_options("$<${release}:-fstack-protector-strong;-Wformat;-Werror=format-security>")
  add_link_options("$<${release}:LINKER:-z,relro;LINKER:-z,now>")
endif()
