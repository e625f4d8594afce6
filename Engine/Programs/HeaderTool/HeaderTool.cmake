# Runs the reflection generator over a target's headers before the target compiles.
# Placeholder until the generator lands: reflected targets build without generated code.
function(tessary_reflect Target Headers)
endfunction()
