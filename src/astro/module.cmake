# The astronomy follows its formulas operation by operation: no fused
# multiply-add contraction, so results do not depend on the target's FPU.
target_compile_options(qb_astro PRIVATE -ffp-contract=off)
