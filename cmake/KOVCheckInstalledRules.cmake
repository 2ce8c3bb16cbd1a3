# Installs the build into a scratch prefix, checks the rules set is there whole, and loads the
# installed rules set through the example program.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<scratch> -DDATADIR=<share> -DEXAMPLE=<program> -P <this>
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(status)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
set(rules ${PREFIX}/${DATADIR}/KOVZynKernel/rules)
foreach(file SIM/60212/Simulation.xml SIM/60212/Simulation.xsd SIM/60212/Simulation.crc
             resources/msgcatalog/Simulation.KOVNls)
  if(NOT EXISTS ${rules}/${file})
    message(FATAL_ERROR "not installed: ${rules}/${file}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env KOVReffilesPath=${rules} ${EXAMPLE}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(status OR NOT output MATCHES "physical types, certified")
  message(FATAL_ERROR "the installed rules set did not load certified:\n${output}${errors}")
endif()
file(REMOVE_RECURSE ${PREFIX})
message(STATUS "installed rules set loads certified from ${rules}")
