# Compiles the C# code of the README's C# section with the binding (cmake -P), so that what a
# studio copies from there compiles: -DREADME=... -DMCS=... -DBINDING=<folder of the binding>
# -DOUT=<scratch folder>. A block that declares no class is a statement list: it is compiled as
# the body of a method.
cmake_minimum_required(VERSION 3.25)
file(READ "${README}" text)
string(FIND "${text}" "### The C# side" start)
if(start EQUAL -1)
    message(FATAL_ERROR "${README} has no \"### The C# side\" section")
endif()
string(SUBSTRING "${text}" ${start} -1 text)
string(FIND "${text}" "\n## " end)
string(SUBSTRING "${text}" 0 ${end} text)

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
set(fence "```")
set(count 0)
while(TRUE)
    string(FIND "${text}" "${fence}csharp\n" open)
    if(open EQUAL -1)
        break()
    endif()
    math(EXPR open "${open} + 10")
    string(SUBSTRING "${text}" ${open} -1 text)
    string(FIND "${text}" "${fence}" close)
    string(SUBSTRING "${text}" 0 ${close} block)
    string(SUBSTRING "${text}" ${close} -1 text)
    math(EXPR count "${count} + 1")
    if(NOT block MATCHES "class ")
        set(block "using System;\nusing Nkb;\n\nstatic class ReadmeStatements${count}\n{\n    static void Run()\n    {\n${block}    }\n}\n")
    endif()
    file(WRITE "${OUT}/ReadmeSnippet${count}.cs" "${block}")
endwhile()
if(count EQUAL 0)
    message(FATAL_ERROR "no C# code in the C# section of ${README}")
endif()

file(GLOB binding "${BINDING}/*.cs")
file(GLOB snippets "${OUT}/*.cs")
execute_process(
    COMMAND "${MCS}" -nologo -warn:4 -warnaserror+ -define:NKB_DECLARE_AOT_ATTRIBUTE -target:library
        "-out:${OUT}/ReadmeSnippets.dll" ${binding} ${snippets}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The README's C# code does not compile with the binding:\n${output}")
endif()
message(STATUS "${count} blocks of the README's C# code compile with the binding")
