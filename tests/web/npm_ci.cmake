# Installs the page's test tools in FOLDER from its package-lock.json:
#   cmake -DNPM=npm -DFOLDER=folder -P npm_ci.cmake
if(NOT NPM)
    message(FATAL_ERROR "npm is missing. Install Node.js 20 or newer with its own npm (NodeSource's "
                        "nodejs package brings both); Debian's npm package needs Debian's nodejs.")
endif()
execute_process(COMMAND ${NPM} ci --no-audit --no-fund --prefer-offline
                WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "npm ci in ${FOLDER} failed (${result})")
endif()
